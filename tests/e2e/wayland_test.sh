#!/usr/bin/env bash
# On a Wayland desktop (weston, with its X11 backend inside the test's X server): the demo runs in a
# window with --no-dialog and ESC ends it with status 0; the setup dialog, which needs X, says to use
# --no-dialog when there is no X server.
set -euo pipefail
source "$(dirname "$0")/lib/demo_x.sh"
command -v weston >/dev/null || fail "weston is not installed (scripts/install-deps installs it)"

mean() { convert "$1" -crop "$2" +repage -alpha off -colorspace gray -format '%[fx:mean]' info:; }

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=halcyone-e2e
weston --backend=x11-backend.so --socket="$socket" --width=1024 --height=768 --shell=desktop-shell.so \
  >"$work/weston.log" 2>&1 &
weston_pid=$!
trap 'kill "$weston_pid" 2>/dev/null || true; wait "$weston_pid" 2>/dev/null || true; cleanup' EXIT
output=$(wait_window "Weston Compositor - screen0" 30) || fail "weston did not start: $(tail -3 "$work/weston.log")"
deadline=$((SECONDS + 20))
until [[ -S "$XDG_RUNTIME_DIR/$socket" ]]; do
  ((SECONDS < deadline)) || fail "weston has no socket"
  sleep 0.2
done
# The desktop below the panel: dark until the demo's white scene covers it. The desktop shell draws
# its background and panel in its own time: the desktop is measured once two shots agree.
desktop=1024x700+0+60
before=-1
desktop_settled() {
  shot "$output" "$work/desktop.png"
  local now
  now=$(mean "$work/desktop.png" "$desktop")
  [[ "$now" == "$before" ]] && return 0
  before=$now
  return 1
}
wait_until 30 desktop_settled || fail "the Wayland desktop did not settle"

x_display=$DISPLAY
unset DISPLAY
export SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY="$socket"
start_demo --no-dialog --windowed --no-music --data "$work/no-media" --verbose
export DISPLAY=$x_display
if ! wait_first_frame 60; then
  [[ ! -s "$work/rc" ]] || fail "the demo ended with status $(cat "$work/rc") under Wayland"
  fail "no frame drawn under Wayland"
fi
demo_shown() {
  shot "$output" "$work/demo.png"
  after=$(mean "$work/demo.png" "$desktop")
  awk -v a="$after" -v b="$before" 'BEGIN { exit !(a > b + 0.3) }'
}
wait_until 30 demo_shown || fail "the demo window did not appear on the Wayland desktop (brightness $before -> $after)"
xdotool windowfocus --sync "$output" key Escape
status=$(wait_exit 20) || fail "ESC did not end the demo under Wayland"
[[ "$status" == 0 ]] || fail "exit status $status after ESC under Wayland"

# The dialog with Wayland but no X server.
set +e
env -u DISPLAY -u SDL_VIDEODRIVER "$halcyone" --no-music --data "$work/no-media" >/dev/null 2>"$work/dialog"
status=$?
set -e
[[ $status == 1 ]] || fail "the dialog without X: status $status"
[[ $(wc -l <"$work/dialog") == 1 ]] && grep -q -- "--no-dialog" "$work/dialog" ||
  fail "the dialog without X: $(cat "$work/dialog")"
echo "ok"
