#!/usr/bin/env bash
# A screen-saver mode never keeps the screen awake: SDL, which otherwise asks the screen-saver
# inhibitor over D-Bus (a private session bus here, watched by dbus-monitor) to keep the display on,
# is told to let it sleep. The same program in a window of its own does ask (desktop_identity_test).
set -euo pipefail
source "$(dirname "$0")/lib/demo_x.sh"
for tool in dbus-daemon dbus-monitor xev; do
  command -v "$tool" > /dev/null || fail "$tool is not installed (scripts/install-deps --tests installs it)"
done

pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; cleanup' EXIT
has_text() { [[ -s "$1" ]] && grep -q -- "$2" "$1"; }

dbus-daemon --session --nofork --address="unix:path=$work/bus" --print-address=3 3> "$work/bus-address" \
  2> "$work/bus.err" &
pids+=($!)
wait_until 20 test -s "$work/bus-address" || fail "no session bus: $(cat "$work/bus.err")"
address=$(head -n 1 "$work/bus-address")
dbus-monitor --address "$address" "type='method_call',interface='org.freedesktop.ScreenSaver'" \
  > "$work/monitor" 2>&1 &
pids+=($!)
wait_until 20 has_text "$work/monitor" NameAcquired || fail "dbus-monitor did not attach: $(cat "$work/monitor")"

xev -geometry 200x150 -name halcyone-awake-target > /dev/null 2>&1 &
pids+=($!)
target=""
find_target() { target=$(window_id halcyone-awake-target) && [[ -n "$target" ]]; }
wait_until 20 find_target || fail "no xev window"

make_short_media 2
DBUS_SESSION_BUS_ADDRESS=$address start_demo --window-id "$target" --data "$work/media" --verbose
wait_first_frame 60 || fail "no first frame"
not_inhibited() { ! grep -q 'member=Inhibit' "$work/monitor"; }
holds_for 3 not_inhibited || fail "the screen saver was inhibited: $(cat "$work/monitor")"
echo "ok"
