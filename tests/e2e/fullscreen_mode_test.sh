#!/usr/bin/env bash
# Full screen switches the display to exactly the size asked for, or refuses before any window is
# mapped; the window keeps its mode while another window has the focus, and the desktop gets its mode
# back at the end. Each case runs on an X server of its own, whose modes it sets.
set -euo pipefail
source "$(dirname "$0")/lib/demo_x.sh"
source "$(dirname "$0")/../../scripts/xserver.sh"
other_pid=""
trap '[[ -z "$other_pid" ]] || kill "$other_pid" 2>/dev/null || true; stop_xserver; cleanup' EXIT

# The size the display shows now.
current_mode() { xrandr | sed -n 's/.* current \([0-9]*\) x \([0-9]*\),.*/\1x\2/p'; }

# Every window mapped on the display while the watch runs goes to $work/xev. A change of a property
# of the root window marks where the watch stands: the X server hands out events in order, so once
# the watch has seen the mark it has seen everything before it.
marks=0
mark_seen() { (($(grep -c '(_HALCYONE_TEST_MARK)' "$work/xev" 2>/dev/null || true) >= marks)); }
set_mark() {
  marks=$((marks + 1))
  xprop -root -f _HALCYONE_TEST_MARK 32c -set _HALCYONE_TEST_MARK "$marks"
  wait_until 30 mark_seen || fail "the map watch did not see its mark"
}
watch_maps() {
  marks=0
  stdbuf -oL xev -root -event substructure -event property >"$work/xev" 2>/dev/null &
  watch_pid=$!
  # The watch is listening once a mark made now reaches it (one made before it listens is lost).
  wait_until 30 watch_listens || fail "the map watch did not start"
}
watch_listens() {
  marks=$((marks + 1))
  xprop -root -f _HALCYONE_TEST_MARK 32c -set _HALCYONE_TEST_MARK "$marks"
  (($(grep -c '(_HALCYONE_TEST_MARK)' "$work/xev" 2>/dev/null || true) > 0))
}
mapped_windows() {
  marks=$(grep -c '(_HALCYONE_TEST_MARK)' "$work/xev" || true)
  set_mark
  kill "$watch_pid" 2>/dev/null || true
  wait "$watch_pid" 2>/dev/null || true
  grep -c '^MapNotify' "$work/xev" || true
}

# A display that offers only 1280x1024: refused, with the sizes it has, before anything is mapped.
start_xserver 1280x1024
watch_maps
set +e
"$halcyone" --no-dialog --fullscreen --resolution 1024x768 --no-music --data "$work/no-media" 2>"$work/refused"
refused=$?
set -e
maps=$(mapped_windows)
[[ $refused == 1 ]] || fail "a missing mode: status $refused"
[[ $(wc -l <"$work/refused") == 1 ]] || fail "a missing mode: not one line: $(cat "$work/refused")"
grep -q "no 1024x768 mode.*1280x1024" "$work/refused" || fail "a missing mode: $(cat "$work/refused")"
((maps == 0)) || fail "a missing mode: $maps windows were mapped"
[[ $(current_mode) == 1280x1024 ]] || fail "a missing mode left the display at $(current_mode)"

# The same display with a 1024x768 mode added: the demo switches to exactly that.
xrandr --newmode 1024x768 63.50 1024 1072 1176 1328 768 771 775 798 -hsync +vsync
xrandr --addmode screen 1024x768
watch_maps
start_demo --no-dialog --fullscreen --resolution 1024x768 --no-music --data "$work/no-media" --verbose
dismiss_vsync_box
win=$(wait_window "Halcyone :: Mirelight" 30) || fail "no full-screen window"
in_mode() { [[ $(current_mode) == 1024x768 ]]; }
wait_until 30 in_mode || fail "full screen at 1024x768 shows $(current_mode)"
covers_screen() {
  geometry=$(xwininfo -id "$win" | awk '/-geometry/ { print $2 }')
  [[ "$geometry" == 1024x768+0+0 ]]
}
wait_until 30 covers_screen || fail "full-screen window at $geometry"
maps=$(mapped_windows)
((maps > 0)) || fail "the map watch saw no window at all"
grep -q "^halcyone: window 1024x768," "$work/stderr" || fail "window line"

# Another window takes the focus: the demo stays mapped, not iconic, and in its mode.
xmessage -geometry +40+40 "elsewhere" &
other_pid=$!
other=$(wait_window "xmessage" 10) || fail "the other window did not appear"
xdotool windowfocus --sync "$other"
# What must not happen is watched for a while after the focus has gone, not looked for once.
still_full_screen() {
  xwininfo -id "$win" | grep -q "Map State: IsViewable" || { echo "unmapped" >"$work/why"; return 1; }
  state=$(xprop -id "$win" WM_STATE | awk '/window state:/ { print $3 }')
  [[ "$state" == Normal ]] || { echo "in state '$state'" >"$work/why"; return 1; }
  [[ $(current_mode) == 1024x768 ]] || { echo "with the display at $(current_mode)" >"$work/why"; return 1; }
}
holds_for 2 still_full_screen || fail "the full-screen window after focus loss: $(cat "$work/why")"
kill "$other_pid"
other_pid=""

xdotool windowfocus --sync "$win" key Escape
status=$(wait_exit 20) || fail "ESC did not end the full-screen demo"
[[ "$status" == 0 ]] || fail "exit status $status after ESC in full screen"
[[ $(current_mode) == 1280x1024 ]] || fail "the desktop mode was not restored: $(current_mode)"
echo "ok"
