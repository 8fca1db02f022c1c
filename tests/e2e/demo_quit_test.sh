#!/usr/bin/env bash
# Leaving the demo: ESC and the window manager's close (Alt+F4) end it at once with status 0; a bad
# flag is status 2; no display at all, or a full-screen size the display cannot show, is a one-line
# error and status 1.
set -euo pipefail
source "$(dirname "$0")/lib/demo_x.sh"

for how in Escape alt+F4; do
  start_demo --no-dialog --windowed --no-music --data "$work/no-media" --verbose
  dismiss_vsync_box
  win=$(wait_window "Halcyone :: Mirelight" 30) || fail "no demo window"
  wait_first_frame 60 || fail "no first frame"
  xdotool windowfocus --sync "$win" key "$how"
  status=$(wait_exit 20) || fail "$how did not end the demo"
  [[ "$status" == 0 ]] || fail "exit status $status after $how"
done

# Full screen at the display's own size: the window covers the screen from its corner.
start_demo --no-dialog --fullscreen --resolution 1280x1024 --no-music --data "$work/no-media" --verbose
dismiss_vsync_box
win=$(wait_window "Halcyone :: Mirelight" 30) || fail "no full-screen window"
covers_screen() {
  geometry=$(xwininfo -id "$win" | awk '/-geometry/ { print $2 }')
  [[ "$geometry" == 1280x1024+0+0 ]]
}
wait_until 30 covers_screen || fail "full-screen window at $geometry"
wait_first_frame 60 || fail "no first frame"
grep -q "^halcyone: window 1280x1024, 4 samples, no vertical sync" "$work/stderr" || fail "window line"
xdotool windowfocus --sync "$win" key Escape
status=$(wait_exit 20) || fail "ESC did not end the full-screen demo"
[[ "$status" == 0 ]] || fail "exit status $status after ESC in full screen"

set +e
"$halcyone" --fsaa 3 2>"$work/err"
status=$?
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$halcyone" --no-dialog --data "$work/no-media" 2>"$work/nodisplay"
nodisplay=$?
set -e
[[ $status == 2 ]] || fail "bad flag: status $status"
[[ $nodisplay == 1 ]] || fail "no display: status $nodisplay"
[[ $(wc -l <"$work/nodisplay") == 1 ]] && grep -q "no display" "$work/nodisplay" || fail "no display: $(cat "$work/nodisplay")"

# A display smaller than the full-screen size asked for.
source "$(dirname "$0")/../../scripts/xserver.sh"
trap 'stop_xserver; cleanup' EXIT
start_xserver 1024x768
set +e
"$halcyone" --no-dialog --fullscreen --resolution 1280x1024 --no-music --data "$work/no-media" 2>"$work/nomode"
nomode=$?
set -e
stop_xserver
[[ $nomode == 1 ]] || fail "refused full-screen mode: status $nomode"
[[ $(wc -l <"$work/nomode") == 1 ]] && grep -q "1280x1024" "$work/nomode" || fail "refused mode: $(cat "$work/nomode")"
echo "ok"
