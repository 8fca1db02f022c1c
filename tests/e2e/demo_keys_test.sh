#!/usr/bin/env bash
# The demo in a window: the VSYNC box, SPACE toggling the debug overlay, the arrow keys moving the
# time forward until the time line ends by itself, and the exit status.
set -euo pipefail
source "$(dirname "$0")/lib/demo_x.sh"

# No media folder: both songs fall back to a minute each, so the time line lasts over two minutes and
# only seeking can end it within this test.
start_demo --no-dialog --windowed --no-music --seed 7 --data "$work/no-media" --verbose
dismiss_vsync_box
win=$(wait_window "Halcyone :: Mirelight" 30) || fail "no demo window"
grep -q '^halcyone: settings 1024x768 fullscreen=0 music=0 fsaa=4$' "$work/stderr" || fail "settings line"
grep -q '^halcyone: seed 7$' "$work/stderr" || fail "seed line"
xdotool windowfocus --sync "$win"

# The overlay's first line ("aika = <t> spectrum = ...") stands in this band of the 1024 x 768 picture.
band=1024x50+0+68
wait_first_frame 60 || fail "no first frame"
shot "$win" "$work/plain.png"
plain=$(red_pixels "$work/plain.png")

# Each key's effect is looked for in fresh screenshots until it shows (or the time runs out): the
# demo draws it at its next frame, whenever a loaded machine gets to that.
overlay_shown() {
  shot "$win" "$work/overlay.png"
  overlay=$(red_pixels "$work/overlay.png")
  overlay_band=$(red_pixels "$work/overlay.png" "$band")
  ((overlay > plain + 3000 && overlay_band > 1000))
}
overlay_hidden() {
  shot "$win" "$work/hidden.png"
  hidden=$(red_pixels "$work/hidden.png")
  ((hidden < plain + 300))
}
xdotool key space
wait_until 30 overlay_shown ||
  fail "SPACE did not show the red overlay ($plain -> $overlay red pixels, $overlay_band in the first line's band)"
xdotool key space
wait_until 30 overlay_hidden || fail "a second SPACE did not hide the overlay ($hidden red pixels)"

# number_end FILE: where the first line's number ends: the third word gap (>= 18 empty columns)
# after "aika" and "=". Reads all its input, so the pipe never breaks.
number_end() {
  convert "$1" -crop "$band" +repage -alpha off -fuzz 30% -fill black +opaque red -fill white -opaque red \
    -colorspace gray -scale 1024x1! -depth 8 txt:- |
    awk -F'[,:]' 'NR > 1 && !found { x = $1; red = ($0 !~ /gray\(0\)|#000000/)
      if (red) { if (seen && gap >= 18 && ++words == 3) found = x - gap; seen = 1; gap = 0 }
      else if (seen) gap++ }
      END { print (found ? found : -1) }'
}

xdotool key space
wait_until 30 overlay_shown || fail "a third SPACE did not show the overlay again"
cp "$work/overlay.png" "$work/before.png"
before=$(number_end "$work/before.png")
((before > 0)) || fail "cannot find the time in the overlay"
# SHIFT+RIGHT moves the time (milliseconds) 0.5 s per frame, so the number soon gains a digit: from
# four to five, or from five to six on a machine slow enough to reach ten seconds before this point,
# which the clock alone would take another 35 s or more to do.
# Seeking can reach the end of the time line between two shots on a slow machine: a run that has
# ended this soon (the time line lasts over two minutes) moved forward too.
time_moved() {
  [[ ! -s "$work/rc" ]] || return 0
  shot "$win" "$work/after.png" 2>/dev/null || [[ -s "$work/rc" ]] || return 1
  [[ ! -s "$work/rc" ]] || return 0
  after=$(number_end "$work/after.png")
  ((after > before + 20))
}
xdotool keydown shift keydown Right
wait_until 90 time_moved ||
  { xdotool keyup Right keyup shift; fail "RIGHT did not move the time forward (number ends at $before, then $after)"; }

# Keep seeking: the run ends once the time passes the second window and the tail.
status=$(wait_exit 90) || { xdotool keyup Right keyup shift; fail "the demo did not end after seeking to the end"; }
xdotool keyup Right keyup shift
[[ "$status" == 0 ]] || fail "exit status $status at the end of the time line"
echo "ok"
