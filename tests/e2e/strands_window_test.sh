#!/usr/bin/env bash
# Effect one in a window with real songs: the strands appear grey in the white fog and the picture
# changes as they grow and the camera moves.
set -euo pipefail
source "$(dirname "$0")/lib/demo_x.sh"

make_short_media 15

# grey_pixels FILE: pixels of the right half (away from the credit card) that are neither fog-white
# nor coloured, counted on a quarter-size copy.
grey_pixels() {
  convert "$1" -alpha off -crop 50%x100%+512+0 +repage -sample 25% \
    -fx '(max(max(r,g),b) - min(min(r,g),b)) < 0.1 && max(max(r,g),b) < 0.8' \
    -colorspace gray -format '%[fx:round(mean*w*h)]' info:
}

start_demo --no-dialog --windowed --fsaa 0 --seed 5 --data "$work/media"
dismiss_vsync_box
win=$(wait_window "Halcyone :: Mirelight" 30) || fail "no demo window"

# Effect one lasts the first song (15 s) and a little more: take eight shots within its first ten
# seconds first, and only then look at them (the counting is slow).
for i in 1 2 3 4 5 6 7 8; do
  sleep 1
  shot "$win" "$work/s$i.png"
done
most=0
declare -A seen=()
for i in 1 2 3 4 5 6 7 8; do
  grey=$(grey_pixels "$work/s$i.png")
  ((grey > most)) && most=$grey
  seen[$(md5sum <"$work/s$i.png" | cut -c1-32)]=1
done
((most > 500)) || fail "no grey structure in any of the shots (at most $most grey pixels of 24576)"
((${#seen[@]} >= 4)) || fail "the picture hardly changed: ${#seen[@]} different shots of 8"
echo "ok: up to $most grey pixels, ${#seen[@]} different shots"
