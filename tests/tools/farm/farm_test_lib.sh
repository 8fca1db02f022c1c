# Sourced by the halcyone-farm tests. Usage of a test: TEST.sh HALCYONE_FARM MAKE_MEDIA
# Sets $farm, $halcyone (the program beside the farm script, which it joins with), $work (removed on
# exit), $media (a short media set) and the render every test farms out ($render: 320x240, 30 fps),
# and gives reference_video (a local render of the same parts, joined here) and same_video.
set -euo pipefail
farm=$(realpath "$1")
make_media=$(realpath "$2")
halcyone=$(dirname "$farm")/halcyone
tests_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
support_dir=$(cd "$tests_dir/../../support" && pwd)
source "$tests_dir/../../e2e/lib/wait_until.sh"

work=$(mktemp -d)
cleanups=()
cleanup() {
  local step
  for step in "${cleanups[@]}"; do "$step" || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  local log
  for log in "$work"/*.err; do
    [[ -f $log ]] && { echo "--- $log:" >&2; tail -n 30 "$log" >&2; }
  done
  exit 1
}

for tool in ffmpeg ffprobe; do
  command -v "$tool" > /dev/null || { echo "SKIP: no $tool (scripts/install-deps installs it)"; exit 77; }
done
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# Two-second songs: a demo of about nine seconds.
media="$work/media's folder"  # a name the remote shell must be given quoted
"$make_media" "$media" --seconds 2 > /dev/null 2>&1 || fail "make-media"
parts=3
render=(--seed 7 --data "$media" --size 320x240 --fps 30)

# reference_video FILE: the parts rendered here one after the other, joined here.
reference_video() {
  local dir=$work/reference k files=()
  mkdir -p "$dir"
  for ((k = 1; k <= parts; k++)); do
    "$halcyone" --render "$dir/part-$k.mp4" --part "$k/$parts" "${render[@]}" 2> "$dir/part-$k.err" ||
      fail "local part $k: $(tail -n 1 "$dir/part-$k.err")"
    files+=("$dir/part-$k.mp4")
  done
  "$halcyone" --join "$1" --data "$media" "${files[@]}" 2> "$dir/join.err" || fail "local join: $(tail -n 1 "$dir/join.err")"
}

# same_video A B: the same decoded frames and sound, frame by frame.
same_video() {
  ffmpeg -v error -i "$1" -f framemd5 - > "$work/a.framemd5" || fail "cannot decode $1"
  ffmpeg -v error -i "$2" -f framemd5 - > "$work/b.framemd5" || fail "cannot decode $2"
  grep -q '^1,' "$work/a.framemd5" || fail "$1 has no sound"
  cmp -s "$work/a.framemd5" "$work/b.framemd5" ||
    fail "$1 and $2 differ: $(diff "$work/a.framemd5" "$work/b.framemd5" | head -n 4 | tr '\n' ' ')"
}
