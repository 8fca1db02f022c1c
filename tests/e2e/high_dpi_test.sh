#!/usr/bin/env bash
# On a desktop scaled by 2 (weston with --scale=2, its X11 backend inside the test's X server) the
# window asks for, and gets, a drawable of the display's own pixels: twice its size each way, which
# the picture is fitted to (GLWindow::fitPicture sizes it from the drawable).
set -euo pipefail
source "$(dirname "$0")/lib/demo_x.sh"
command -v weston >/dev/null || fail "weston is not installed (scripts/install-deps installs it)"

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=halcyone-e2e-hidpi
# 620x480 desktop units: a 1240x960 window on the X server.
weston --backend=x11-backend.so --socket="$socket" --width=620 --height=480 --scale=2 --shell=desktop-shell.so \
  >"$work/weston.log" 2>&1 &
weston_pid=$!
trap 'kill "$weston_pid" 2>/dev/null || true; wait "$weston_pid" 2>/dev/null || true; cleanup' EXIT
output=$(wait_window "Weston Compositor - screen0" 30) || fail "weston did not start: $(tail -3 "$work/weston.log")"
deadline=$((SECONDS + 20))
until [[ -S "$XDG_RUNTIME_DIR/$socket" ]]; do
  ((SECONDS < deadline)) || fail "weston has no socket"
  sleep 0.2
done

x_display=$DISPLAY
unset DISPLAY
export SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY="$socket"
start_demo --no-dialog --windowed --no-music --seed 5 --data "$work/no-media" --verbose
export DISPLAY=$x_display
if ! wait_first_frame 60; then
  [[ ! -s "$work/rc" ]] || fail "the demo ended with status $(cat "$work/rc") on the scaled desktop"
  fail "no frame drawn on the scaled desktop"
fi
grep "^halcyone: window " "$work/stderr"
grep -q "^halcyone: window 1024x768, .*, drawable 2048x1536$" "$work/stderr" ||
  fail "the window's drawable is not twice its size: $(grep '^halcyone: window' "$work/stderr")"

xdotool windowfocus --sync "$output" key Escape
status=$(wait_exit 20) || fail "ESC did not end the demo on the scaled desktop"
[[ "$status" == 0 ]] || fail "exit status $status after ESC"
echo "ok"
