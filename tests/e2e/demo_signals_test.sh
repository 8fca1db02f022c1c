#!/usr/bin/env bash
# Signals in a windowed run: during start-up (the setup dialog, the VSYNC box) the program ends at
# once with one line and the signal's status; once the demo runs it stops at the next frame, as
# the close box does, gives the display back and ends with the signal's status.
set -euo pipefail
source "$(dirname "$0")/lib/demo_x.sh"

# expect_end SIGNAL STATUS LINE: sends the signal as Ctrl-C at a terminal does, to the program and
# whatever it forked (SDL shows its message boxes from a child), not to the wrapper shell that
# records the status; the program must end with STATUS, its stderr ending with LINE.
expect_end() {
  local pids status
  pids=$(pgrep -g "$demo_group" -x halcyone) || fail "no halcyone process"
  # shellcheck disable=SC2086
  kill "-$1" $pids
  status=$(wait_exit 20) || fail "$1 did not end the program"
  [[ "$status" == "$2" ]] || fail "status $status after $1, not $2"
  [[ "$(tail -n 1 "$work/stderr")" == "$3" ]] || fail "last line after $1"
  [[ $(grep -c "stopped by" "$work/stderr") == 1 ]] || fail "one line after $1"
  [[ -z "$(window_id "VSYNC!")" ]] || fail "the VSYNC box outlived the program"
}

mkdir -p "$work/no-media"

# The setup dialog is start-up: nothing to give back yet.
start_demo --data "$work/no-media"
wait_window "Halcyone" 30 > /dev/null || fail "no setup dialog"
expect_end INT 130 "halcyone: stopped by SIGINT during start-up"

# The VSYNC box comes before the demo window shows.
start_demo --no-dialog --windowed --no-music --data "$work/no-media"
wait_window "VSYNC!" 30 > /dev/null || fail "no VSYNC box"
expect_end HUP 129 "halcyone: stopped by SIGHUP during start-up"

# A signal to the program alone (kill PID) while the VSYNC box is up: the box's process, a copy of
# the program that SDL made, ends with it rather than staying on screen under init.
start_demo --no-dialog --windowed --no-music --data "$work/no-media"
wait_window "VSYNC!" 30 > /dev/null || fail "no VSYNC box"
program=$(pgrep -P "$demo_group" -x halcyone) || fail "no halcyone process"
box_process() { pgrep -g "$demo_group" -x halcyone | grep -vx "$program"; }
wait_until 30 box_process >/dev/null || fail "no process of the VSYNC box"
box=$(box_process)
kill -TERM "$program"
status=$(wait_exit 20) || fail "SIGTERM did not end the program"
[[ "$status" == 143 ]] || fail "status $status after SIGTERM, not 143"
# Gone, or a zombie that nobody has collected yet (in a container the reaper may be slow).
box_gone() {
  local state
  state=$(ps -o stat= -p "$box" 2>/dev/null | tr -d ' ' || true)
  [[ -z "$state" || "$state" == Z* ]] && [[ -z "$(window_id "VSYNC!")" ]]
}
wait_until 20 box_gone || { kill -KILL "$box" 2>/dev/null; fail "the VSYNC box's process $box outlived the program"; }

# The demo running, full screen: the mode goes back before the program ends. Full screen takes
# exactly the size asked for, so the test display gets a 1024x768 mode beside its own.
if ! xrandr | grep -q '^ *1024x768 '; then
  xrandr --newmode 1024x768 63.50 1024 1072 1176 1328 768 771 775 798 -hsync +vsync 2>/dev/null || true
  xrandr --addmode screen 1024x768 || fail "cannot add a 1024x768 mode to the test display"
fi
for signal in TERM INT; do
  start_demo --no-dialog --fullscreen --resolution 1024x768 --no-music --data "$work/no-media" --verbose
  dismiss_vsync_box
  wait_window "Halcyone :: Mirelight" 30 > /dev/null || fail "no demo window"
  wait_first_frame 60 || fail "no first frame"
  number=$(kill -l "$signal")
  expect_end "$signal" $((128 + number)) "halcyone: stopped by SIG$signal"
  size=$(xwininfo -root | awk '/-geometry/ { print $2 }')
  [[ "$size" == 1280x1024+0+0 ]] || fail "the display was left at $size after SIG$signal"
done
echo "ok"
