#!/usr/bin/env bash
# How the desktop knows the demo's window: its names and class for the window manager (the class
# matches the menu entry, halcyone.desktop), its icon, its process, a place in the middle of the
# display rather than its corner, and the application name SDL hands the screen-saver inhibitor
# over D-Bus (a private session bus here, watched by dbus-monitor).
set -euo pipefail
source "$(dirname "$0")/lib/demo_x.sh"
for tool in dbus-daemon dbus-monitor; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps --tests installs it)"
done

bus_pids=()
trap 'for p in "${bus_pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; cleanup' EXIT

has_text() { [[ -s "$1" ]] && grep -q -- "$2" "$1"; }

dbus-daemon --session --nofork --address="unix:path=$work/bus" --print-address=3 3>"$work/bus-address" \
  2>"$work/bus.err" &
bus_pids+=($!)
wait_until 20 test -s "$work/bus-address" || fail "no session bus: $(cat "$work/bus.err")"
address=$(head -n 1 "$work/bus-address")
dbus-monitor --address "$address" "type='method_call',interface='org.freedesktop.ScreenSaver'" \
  >"$work/monitor" 2>&1 &
bus_pids+=($!)
# The monitor is attached once the bus has told it its name.
wait_until 20 has_text "$work/monitor" NameAcquired || fail "dbus-monitor did not attach: $(cat "$work/monitor")"

DBUS_SESSION_BUS_ADDRESS=$address start_demo --no-dialog --windowed --no-music --seed 5 --data "$work/no-media"
dismiss_vsync_box
win=$(wait_window "Halcyone :: Mirelight" 30) || fail "no demo window"
viewable() { [[ "$(xwininfo -id "$win")" == *"Map State: IsViewable"* ]]; }
wait_until 20 viewable || fail "the demo window was not mapped"
framed() { [[ "$(xprop -id "$win" _NET_FRAME_EXTENTS)" == *"= "* ]]; }
wait_until 20 framed || fail "the window manager gave the window no frame"

props=$(xprop -id "$win" WM_CLASS _NET_WM_NAME WM_NAME _NET_WM_PID)
echo "$props"
expect_prop() { grep -qxF "$1" <<<"$props" || fail "expected '$1' among: $props"; }
expect_prop 'WM_CLASS(STRING) = "halcyone", "halcyone"'
expect_prop '_NET_WM_NAME(UTF8_STRING) = "Halcyone :: Mirelight"'
expect_prop 'WM_NAME(STRING) = "Halcyone :: Mirelight"'
pid=$(awk '/^_NET_WM_PID/ { print $NF }' <<<"$props")
[[ "$(ps -o comm= -p "$pid")" == halcyone ]] || fail "_NET_WM_PID $pid is not the demo's process"
icon=$(xprop -id "$win" _NET_WM_ICON)  # read whole: grep -q would end xprop early under pipefail
grep -q 'Icon (64 x 64)' <<<"$icon" || fail "the window has no 64x64 icon"

# Centred: SDL places the client area in the middle, and the window manager may shift it by the
# frame it adds; from the corner (the old place) it would be hundreds of pixels off. Waited for: the
# window manager may map the window first where it likes and move it after.
read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}')
centred() {
  read -r x y w h < <(xwininfo -id "$win" |
    awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
  read -r left right top bottom < <(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  off_x=$((2 * x + w - screen_w)) off_y=$((2 * y + h - screen_h))  # twice the centres' distance
  ((${off_x#-} <= 2 * (left + right) && ${off_y#-} <= 2 * (top + bottom)))
}
wait_until 20 centred || fail "the window (${w}x$h at $x,$y) is not centred on the ${screen_w}x$screen_h display"
echo "window ${w}x$h at $x,$y on ${screen_w}x$screen_h, frame $left $right $top $bottom"

inhibited() { [[ "$(grep -A1 "member=Inhibit" "$work/monitor")" == *'string "Halcyone"'* ]]; }
wait_until 20 inhibited || fail "no screen-saver inhibition under the name Halcyone: $(cat "$work/monitor")"
grep -A2 "member=Inhibit" "$work/monitor" | head -n 3

xdotool windowfocus --sync "$win" key Escape
status=$(wait_exit 20) || fail "ESC did not end the demo"
[[ "$status" == 0 ]] || fail "exit status $status after ESC"
echo "ok"
