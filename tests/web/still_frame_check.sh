#!/usr/bin/env bash
# The browser's still frame against the Linux program's --frames, in headless Chromium with
# SwiftShader: for a table of seeds and times whose frames hang on the depth buffer's precision,
# the page's ?seed=N&t=S&size=320x240 must come within 30 dB PSNR of the desktop frame, reach
# data-state "still", and print nothing on the console but the seed.
#   tests/web/still_frame_check.sh REPO   (a tree with dist/halcyone-web and build/release/halcyone)
# Exit 77 when there is no Chromium.
set -euo pipefail
repo=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
command -v chromium > /dev/null || { echo "SKIP: no chromium (scripts/install-deps --tests)"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# seed, seconds: effect one's fog at 30 s, and effect one late in a long song.
for still in "7 30" "1 90"; do
  read -r seed seconds <<< "$still"
  desktop=$tmp/desktop-$seed-$seconds
  "$repo/build/release/halcyone" --frames "$desktop" --seed "$seed" --from "${seconds}000" \
    --to "$((seconds * 1000 + 16))" --size 320x240 --fsaa 0 --data "$repo/build/sample-media" > /dev/null 2>&1 ||
    { fail "seed $seed at $seconds s: the Linux program drew no frame"; continue; }
  page=$tmp/page-$seed-$seconds.png
  if ! lines=$(python3 "$here/page_screenshot.py" "$repo/dist/halcyone-web" "?seed=$seed&t=$seconds&size=320x240" \
               "$page" 300); then
    fail "seed $seed at $seconds s: the page reached no final state: $lines"
    continue
  fi
  [[ $(head -1 <<< "$lines") == still ]] || fail "seed $seed at $seconds s: the page ended in '$(head -1 <<< "$lines")'"
  extra=$(tail -n +2 <<< "$lines" | grep -v -x "halcyone: seed $seed" || true)
  [[ -z $extra ]] || fail "seed $seed at $seconds s: the console said: $extra"
  # A canvas may carry alpha where it blended, which the page shows over black.
  convert "$page" -background black -alpha remove -alpha off "$page"
  psnr=$(compare -metric PSNR "$page" "$desktop/0000000.png" null: 2>&1 || true)
  echo "seed $seed at $seconds s: $psnr dB against --frames"
  python3 -c "import sys; v = sys.argv[1]; sys.exit(0 if v == 'inf' or float(v) >= 30 else 1)" "$psnr" ||
    fail "seed $seed at $seconds s: $psnr dB against the desktop's frame, below 30"
done
echo "still frame against --frames: $failures failed"
[[ $failures -eq 0 ]]
