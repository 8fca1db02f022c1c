#!/usr/bin/env bash
# A screen-saver mode given a window that is not there: one line on stderr, status 1, and nothing
# drawn anywhere else (no window of the demo's own opens in its place).
set -euo pipefail
source "$(dirname "$0")/lib/demo_x.sh"

make_short_media 2
top_level() { xwininfo -root -children | grep -c '^ *0x' || true; }
before=$(top_level)

# The diagnostic lines: everything but the seed, which a run prints before its window can fail.
said() { grep -v '^halcyone: seed [0-9]*$' "$work/stderr" || true; }

# environment value of XSCREENSAVER_WINDOW ('-' unset) | arguments | what the line says
while IFS='|' read -r saver_window arguments says; do
  environment=(env -u XSCREENSAVER_WINDOW)
  [[ "$saver_window" == - ]] || environment=(env XSCREENSAVER_WINDOW="$saver_window")
  read -r -a args <<< "$arguments"
  rm -f "$work/rc"
  (cd "$work" && exec setsid "${environment[@]}" bash -c '"$@" >stdout 2>stderr; echo $? >rc' _ "$halcyone" "${args[@]}" --data "$work/media") &
  demo_group=$!
  status=$(wait_exit 30) || fail "$arguments: did not end"
  [[ "$status" == 1 ]] || fail "$arguments (XSCREENSAVER_WINDOW=$saver_window): status $status"
  [[ $(said | wc -l) -eq 1 ]] || fail "$arguments: not one line: $(cat "$work/stderr")"
  grep -q -- "$says" <<< "$(said)" || fail "$arguments: the line does not say '$says': $(said)"
  [[ $(top_level) -eq $before ]] || fail "$arguments: a window was opened"
done << 'TABLE'
-|--window-id 0x3fffff0|no window 0x3fffff0 on this display
-|-window-id 67108848|no window 0x3fffff0 on this display
0x3fffff0|--root|no window 0x3fffff0 on this display
67108848|-root|no window 0x3fffff0 on this display
not-a-window|--root|XSCREENSAVER_WINDOW names no window: "not-a-window"
TABLE

# A window that goes away while the program starts: it says so, status 1, and draws nowhere else.
xev -geometry 200x150 -name halcyone-short-lived > /dev/null 2>&1 &
target_pid=$!
short_lived=""
find_it() { short_lived=$(window_id halcyone-short-lived) && [[ -n "$short_lived" ]]; }
wait_until 20 find_it || { kill "$target_pid"; fail "no xev window"; }
before=$(top_level)
start_demo --window-id "$short_lived" --data "$work/media" --verbose
# Gone as soon as the program has looked at it, before its first frame.
wait_until 30 grep -q '^halcyone: settings' "$work/stderr" || { kill "$target_pid"; fail "the program did not start"; }
kill "$target_pid"
wait "$target_pid" 2> /dev/null || true
status=$(wait_exit 30) || fail "the program outlived the window it started in"
if grep -q '^halcyone: first frame' "$work/stderr"; then
  # The machine was quick: the window went during play.
  [[ "$status" == 0 ]] || fail "status $status for a window gone during play"
  when="during play"
else
  [[ "$status" == 1 ]] || fail "status $status for a window gone during start-up"
  when="during start-up"
fi
grep -q '^halcyone: the window to draw in has gone$' "$work/stderr" || fail "no word on the window's end"
grep -q 'X Error\|BadWindow\|BadDrawable' "$work/stderr" && fail "X errors reached stderr"
[[ $(top_level) -eq $((before - 1)) ]] || fail "a window was opened in the gone one's place"
echo "ok (the short-lived window went $when)"
