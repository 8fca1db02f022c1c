#!/usr/bin/env bash
# The setup dialog of the real program under an X server with a window manager (jwm), driven by
# xdotool: Run at once, Quit, the close box, Alt+F4, Escape, and the choices handed to the demo.
# Usage: setup_dialog_test.sh path/to/halcyone
set -euo pipefail
binary=$(realpath "$1")
root=$(cd "$(dirname "$0")/../.." && pwd)

export NO_AT_BRIDGE=1
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
export SDL_AUDIODRIVER=dummy

work=$(mktemp -d)
# An empty media folder: the dialog and the settings do not depend on the songs.
mkdir "$work/no-media"
pid=""
window=""

cleanup() {
  if [ -n "$pid" ]; then
    kill -KILL -- "-$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
  if declare -F stop_xserver >/dev/null; then stop_xserver; fi
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  source "$root/scripts/xserver.sh"
  start_xserver 1280x1024
fi

case_name=""
fail() {
  echo "FAIL [$case_name]: $*" >&2
  echo "--- stdout:" >&2; cat "$work/out" >&2 || true
  echo "--- stderr:" >&2; cat "$work/err" >&2 || true
  exit 1
}

source "$root/tests/e2e/lib/dialog_units.sh"
# The template's rectangles of the controls the cases press.
run_button=$(centre 7 149 58 15)
quit_button=$(centre 7 167 58 15)
fullscreen_box=$(centre 13 19 48 10)
music_box=$(centre 13 31 35 10)
radio_1280=$(centre 12 60 51 10)
radio_off=$(centre 12 98 50 13)

# Starts the program in a process group of its own and waits (10 s at most) for its dialog.
start() {
  case_name=$1
  shift
  : >"$work/out"
  : >"$work/err"
  env "$@" setsid "$binary" --verbose --data "$work/no-media" >"$work/out" 2>"$work/err" &
  pid=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --all --pid "$pid" --name '^Halcyone$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its dialog appeared"
    sleep 0.1
  done
  [ -n "$window" ] || fail "no dialog window within 10 s"
  timeout 5 xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  timeout 5 xdotool windowfocus --sync "$window" || fail "cannot focus the dialog"
}

click() {  # px py inside the dialog
  xdotool mousemove --window "$window" "$1" "$2" click 1
}

dialog_open() { [ -n "$(xdotool search --all --pid "$pid" --name '^Halcyone$' 2>/dev/null || true)" ]; }

# Waits (20 s at most) for the program to end; fails unless its status is 0.
expect_exit_0() {
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "still running 20 s after the dialog was closed"
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "exit status $status, expected 0"
  grep -q 'settings' "$work/err" && fail "the demo was started"
  return 0
}

# Waits (10 s at most) for the settings line, checks it and that the dialog has gone, then ends
# the demo (its whole process group, with SIGKILL: SDL ignores SIGTERM while a box is up).
expect_settings() {
  local expected="halcyone: settings $1"
  for _ in $(seq 100); do
    grep -q '^halcyone: settings' "$work/err" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  local lines
  lines=$(grep -c '^halcyone: settings' "$work/err" || true)
  [ "$lines" = 1 ] || fail "expected one settings line, got $lines"
  grep -qxF "$expected" "$work/err" || fail "expected '$expected'"
  for _ in $(seq 100); do dialog_open || break; sleep 0.1; done
  dialog_open && fail "the dialog is still on screen after Run"
  kill -KILL -- "-$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}

# Full-screen runs go to SDL's offscreen driver so that they cannot change the display mode that
# later cases rely on; the dialog itself is the same.
offscreen=SDL_VIDEODRIVER=offscreen

start "Run at once gives the defaults" $offscreen
xprop -id "$window" _NET_WM_WINDOW_TYPE | grep -q '= _NET_WM_WINDOW_TYPE_DIALOG$' || fail "not marked as a dialog"
icon_sizes=$(xprop -id "$window" _NET_WM_ICON | { grep -o 'Icon ([0-9]* x [0-9]*)' || true; } | tr '\n' ' ')
[ "$icon_sizes" = "Icon (16 x 16) Icon (32 x 32) Icon (64 x 64) " ] || fail "the dialog's icons: '$icon_sizes'"
[ "$(xprop -id "$window" WM_CLASS)" = 'WM_CLASS(STRING) = "halcyone", "Halcyone"' ] || fail "the dialog's class"
read -r client_x client_y client_w client_h < <(xwininfo -id "$window" |
  awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
[ "$client_w x $client_h" = "120 x 314" ] || fail "client area $client_w x $client_h, expected 120 x 314"
read -r frame_left frame_right frame_top frame_bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}')
outer_w=$(( client_w + frame_left + frame_right ))
outer_h=$(( client_h + frame_top + frame_bottom ))
[ $(( client_x - frame_left )) -eq $(( screen_w / 2 - outer_w / 2 )) ] &&
  [ $(( client_y - frame_top )) -eq $(( screen_h / 2 - outer_h / 2 )) ] ||
  fail "frame at $(( client_x - frame_left )),$(( client_y - frame_top )) is not centred on ${screen_w}x$screen_h"
click $run_button
expect_settings "1024x768 fullscreen=1 music=1 fsaa=4"

start "Quit"
click $quit_button
expect_exit_0

start "close box"
read -r client_x client_y < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')
client_w=$(unit_x 80)
read -r _ _ frame_top frame_bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
title=$(( frame_top - frame_bottom ))
# jwm puts the close box last in the title bar, a square as high as the bar.
xdotool mousemove $(( client_x + client_w - title / 2 )) $(( client_y - title / 2 - 1 )) click 1
expect_exit_0

start "Alt+F4"
xdotool key alt+F4
expect_exit_0

start "Escape leaves the dialog open"
xdotool key Escape
# What must not happen is watched for a while after the key, not looked for once after a pause.
for _ in $(seq 20); do
  kill -0 "$pid" 2>/dev/null || fail "the program ended on Escape"
  dialog_open || fail "the dialog closed on Escape"
  sleep 0.1
done
click $quit_button
expect_exit_0

start "unchecking Music gives a silent run" $offscreen
click $music_box
click $run_button
expect_settings "1024x768 fullscreen=1 music=0 fsaa=4"

start "1280x1024, no anti-aliasing, windowed"
click $radio_1280
click $radio_off
click $fullscreen_box
click $run_button
expect_settings "1280x1024 fullscreen=0 music=1 fsaa=0"

start "keyboard: Tab to Music, Space, Tab wraps to Run, Space" $offscreen
xdotool key Tab Tab Tab space Tab space
expect_settings "1024x768 fullscreen=1 music=0 fsaa=4"

case_name="no display"
status=0
DISPLAY=:65000 timeout 10 "$binary" --data "$work/no-media" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
[ "$(wc -l <"$work/err")" -eq 1 ] && grep -q 'cannot open display ":65000"' "$work/err" ||
  fail "expected one line naming the display on stderr"

echo "setup dialog: all cases passed"
