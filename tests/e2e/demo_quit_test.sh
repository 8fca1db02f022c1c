#!/usr/bin/env bash
# Leaving the demo: ESC and the window manager's close (Alt+F4) end it at once with status 0; a bad
# flag is status 2; no display at all is a one-line error and status 1.
set -euo pipefail
source "$(dirname "$0")/lib/demo_x.sh"

for how in Escape alt+F4; do
  start_demo --no-dialog --windowed --no-music --data "$work/no-media"
  dismiss_vsync_box
  win=$(wait_window "Halcyone :: Mirelight" 30) || fail "no demo window"
  sleep 0.5
  xdotool windowfocus --sync "$win" key "$how"
  status=$(wait_exit 20) || fail "$how did not end the demo"
  [[ "$status" == 0 ]] || fail "exit status $status after $how"
done

set +e
"$halcyone" --fsaa 3 2>"$work/err"
status=$?
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$halcyone" --no-dialog 2>"$work/nodisplay"
nodisplay=$?
set -e
[[ $status == 2 ]] || fail "bad flag: status $status"
[[ $nodisplay == 1 ]] || fail "no display: status $nodisplay"
[[ $(wc -l <"$work/nodisplay") == 1 ]] && grep -q "no display" "$work/nodisplay" || fail "no display: $(cat "$work/nodisplay")"
echo "ok"
