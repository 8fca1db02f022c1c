#!/usr/bin/env bash
# --render on Windows: ffmpeg is started with the picture on its standard input and the sound on a
# named pipe. A stand-in for ffmpeg.exe (fake-ffmpeg.exe, found on the PATH) counts what it gets; it
# can also stop early or stall, and the program answers as on Linux: one line, status 1, no file.
source "$(dirname "$0")/lib/wine.sh"
media=$(realpath "$3")
ln -s "$media" "$work/data"
mkdir "$work/bin"
cp "$windows_build/fake-ffmpeg.exe" "$work/bin/ffmpeg.exe"
export WINEPATH
WINEPATH=$(winpath "$work/bin")
cd "$work"
# One process, whose ffmpeg is the stand-in (a render in parts also needs ffprobe: jobs_test.sh).
window=(--jobs 1 --seed 42 --fps 4 --size 320x240 --from 0:30 --to 0:33)

status=$(run_exe --render v.mp4 "${window[@]}")
[[ $status == 0 ]] || fail "render: status $status: $(cat err)"
# 3 s at 4 frames a second, and 3 s of 44.1 kHz sound.
grep -aq "frames 12 rest 0 samples 132300$" v.mp4 || fail "ffmpeg received: $(tr -c '[:print:]' . <v.mp4)"
grep -q 'v.mp4' err || fail "the program did not say where the video went: $(cat err)"
[[ -z $(ls | grep partial) ]] || fail "a partial file was left: $(ls)"

# case: mode | what the message says | whether the partial file stays for inspection
cases=(
  'stop-after:3|ffmpeg stopped early|no'
  'stall|ffmpeg took no data for|no'
  'silent|is no video: it is empty|yes'
)
for c in "${cases[@]}"; do
  IFS='|' read -r mode expected kept <<<"$c"
  rm -f v.mp4 v.partial*
  status=$(FAKE_FFMPEG_MODE=$mode run_exe --render v.mp4 "${window[@]}")
  [[ $status == 1 ]] || fail "$mode: status $status: $(cat err)"
  # One line says it, after the seed and the progress lines every render prints.
  [[ $(grep -c "^halcyone: .*$expected" err) == 1 ]] || fail "$mode: not one line about it: $(cat err)"
  [[ ! -e v.mp4 ]] || fail "$mode: v.mp4 was written"
  partials=$(ls | grep -c partial || true)
  if [[ $kept == yes ]]; then
    [[ $partials == 1 ]] || fail "$mode: the partial file was not kept: $(ls)"
  else
    [[ $partials == 0 ]] || fail "$mode: a partial file was left: $(ls)"
  fi
  # Nothing of the stand-in is left running: the job ended it with the render.
  ! pgrep -f "ffmpeg\.exe" >/dev/null || fail "$mode: ffmpeg.exe is still running"
done
echo "ok"
