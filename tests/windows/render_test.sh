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
window=(--seed 42 --fps 4 --size 320x240 --from 0:30 --to 0:33)

status=$(run_exe --render v.mp4 "${window[@]}")
[[ $status == 0 ]] || fail "render: status $status: $(cat err)"
# 3 s at 4 frames a second, and 3 s of 44.1 kHz sound.
[[ $(cat v.mp4) == "frames 12 rest 0 samples 132300" ]] || fail "ffmpeg received: $(cat v.mp4)"
grep -q 'v.mp4' err || fail "the program did not say where the video went: $(cat err)"
[[ -z $(ls | grep partial) ]] || fail "a partial file was left: $(ls)"

# case: mode | what the message says
cases=(
  'stop-after:3|ffmpeg stopped early'
  'stall|ffmpeg took no data for'
)
for c in "${cases[@]}"; do
  IFS='|' read -r mode expected <<<"$c"
  rm -f v.mp4
  status=$(FAKE_FFMPEG_MODE=$mode run_exe --render v.mp4 "${window[@]}")
  [[ $status == 1 ]] || fail "$mode: status $status: $(cat err)"
  grep -q "$expected" err || fail "$mode: the message is not about it: $(cat err)"
  # One line says it, after the seed and the progress lines every render prints.
  [[ $(grep -c "^halcyone: $expected" err) == 1 ]] || fail "$mode: not one line: $(cat err)"
  [[ ! -e v.mp4 && -z $(ls | grep partial) ]] || fail "$mode: files left behind: $(ls)"
  # Nothing of the stand-in is left running.
  ! wine tasklist 2>/dev/null | grep -qi ffmpeg || fail "$mode: ffmpeg is still running"
done
echo "ok"
