#!/usr/bin/env bash
# The demo's window can be resized (and so maximised): the 4:3 picture is scaled to fit it, centred,
# with black bars. F and F11 switch to a borderless full screen at the desktop's size, fitted the same
# way, and back.
set -euo pipefail
source "$(dirname "$0")/lib/demo_x.sh"

# brightest FILE GEOMETRY / mean FILE GEOMETRY: over a crop of a screenshot, 0..1.
brightest() { convert "$1" -crop "$2" +repage -alpha off -colorspace gray -format '%[fx:maxima]' info:; }
mean() { convert "$1" -crop "$2" +repage -alpha off -colorspace gray -format '%[fx:mean]' info:; }
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# expect_fitted WINDOW NAME: the window's picture is the largest 4:3 rectangle, centred, the rest
# black. The picture's edge rows and columns (white fog and grey boxes) are far from black.
expect_fitted() {
  local file="$work/$2.png" w h pw ph x y
  read -r w h < <(xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
  shot "$1" "$file"
  if ((w * 3 > h * 4)); then pw=$(((h * 4 + 1) / 3)); ph=$h; else pw=$w; ph=$(((w * 3 + 2) / 4)); fi
  x=$(((w - pw) / 2))
  y=$(((h - ph + 1) / 2))  # from the top: an odd spare row goes to the top bar in GL's bottom-up count
  local bars=() edges=()
  if ((x > 0)); then
    bars+=("${x}x$h+0+0" "$((w - x - pw))x$h+$((x + pw))+0")
    edges+=("3x$ph+$x+$y" "3x$ph+$((x + pw - 3))+$y")
  fi
  if ((y > 0)); then
    bars+=("${w}x$y+0+0" "${w}x$((h - y - ph))+0+$((y + ph))")
    edges+=("${pw}x3+$x+$y" "${pw}x3+$x+$((y + ph - 3))")
  fi
  ((${#bars[@]} > 0)) || fail "$2: the window (${w}x$h) has the picture's own shape"
  local g
  for g in "${bars[@]}"; do
    below "$(brightest "$file" "$g")" 0.02 || fail "$2: the bar $g of a ${w}x$h window is not black"
  done
  for g in "${edges[@]}"; do
    below 0.3 "$(mean "$file" "$g")" || fail "$2: the picture's edge $g of a ${w}x$h window is dark"
  done
}

# geometry_is PATTERN: the demo window's geometry (WxH+X+Y) matches the pattern; it stays in $geometry.
geometry_is() {
  geometry=$(xwininfo -id "$win" | awk '/-geometry/ { print $2 }')
  # shellcheck disable=SC2053
  [[ "$geometry" == $1 ]]
}

start_demo --no-dialog --windowed --no-music --seed 5 --data "$work/no-media"
dismiss_vsync_box
win=$(wait_window "Halcyone :: Mirelight" 30) || fail "no demo window"
resizable() {
  hints=$(xprop -id "$win" WM_NORMAL_HINTS)
  min=$(awk '/minimum size:/ { print $NF, $(NF - 2) }' <<<"$hints")
  max=$(awk '/maximum size:/ { print $NF, $(NF - 2) }' <<<"$hints")
  [[ -z "$max" || "$max" != "$min" ]]
}
wait_until 30 resizable || fail "the window cannot be resized (size hints $min = $max)"

# Resized through the window manager, wider and then taller than 4:3.
for size in "1200 600" "700 900"; do
  xdotool windowsize "$win" $size
  wait_until 30 geometry_is "${size/ /x}*" || fail "the window manager's resize to $size gave $geometry"
  wait_until 30 quietly expect_fitted "$win" "window-${size/ /x}" || expect_fitted "$win" "window-${size/ /x}"
done

for key in f F11; do
  xdotool windowfocus --sync "$win" key "$key"
  wait_until 30 geometry_is "1280x1024+0+0" || fail "$key: full screen at $geometry"
  wait_until 30 quietly expect_fitted "$win" "full-$key" || expect_fitted "$win" "full-$key"
  xdotool windowfocus --sync "$win" key "$key"
  wait_until 30 geometry_is "700x900*" || fail "$key again: the window came back at $geometry"
done

xdotool windowfocus --sync "$win" key Escape
status=$(wait_exit 20) || fail "ESC did not end the demo"
[[ "$status" == 0 ]] || fail "exit status $status after ESC"
echo "ok"
