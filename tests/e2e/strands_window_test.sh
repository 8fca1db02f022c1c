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

# Effect one lasts the first song (15 s) and a little more: shots are taken, as fast as they come,
# until eight of them differ or ten seconds have passed, and only then looked at (the counting is
# slow). A loaded machine gives fewer frames, never a wrong count.
declare -A seen=()
shots=0
eight_differ() {
  shots=$((shots + 1))
  shot "$win" "$work/s$shots.png"
  seen[$(md5sum <"$work/s$shots.png" | cut -c1-32)]=1
  ((${#seen[@]} >= 8))
}
wait_until 10 eight_differ || true
most=0
for ((i = 1; i <= shots; i++)); do
  grey=$(grey_pixels "$work/s$i.png")
  ((grey > most)) && most=$grey
done
((most > 500)) || fail "no grey structure in any of the shots (at most $most grey pixels of 24576)"
((${#seen[@]} >= 4)) || fail "the picture hardly changed: ${#seen[@]} different shots of $shots"
echo "ok: up to $most grey pixels, ${#seen[@]} different shots of $shots"
