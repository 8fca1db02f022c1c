#!/usr/bin/env bash
# --window-id, as a screen saver's preview uses it: the demo draws in a window another program
# made (an xev window here), at that window's size, follows it when it is resized, opens no window
# of its own, plays one run after another in it, and ends when the window goes.
set -euo pipefail
source "$(dirname "$0")/lib/demo_x.sh"

make_short_media 2
target_pid=""
end_target() { if [[ -n "$target_pid" ]]; then kill "$target_pid" 2> /dev/null || true; wait "$target_pid" 2> /dev/null || true; fi; }
trap 'end_target; cleanup' EXIT

xev -geometry 240x180 -name halcyone-saver-target > /dev/null 2>&1 &
target_pid=$!
target=""
find_target() { target=$(window_id halcyone-saver-target) && [[ -n "$target" ]]; }
wait_until 20 find_target || fail "no xev window"
top_level() { xwininfo -root -children | grep -c '^ *0x' || true; }
windows_before=$(top_level)

start_demo --window-id "$target" --data "$work/media" --verbose
wait_first_frame 60 || fail "no first frame in the given window"
grep -q '^halcyone: window 240x180, .* drawable 240x180$' "$work/stderr" || fail "not drawn at the window's size"
grep -q '^halcyone: at most 30 frames a second$' "$work/stderr" || fail "no frame cap of 30 by default"

# A region's picture changes over time (the scene moves): two shots 0.3 s apart differ there.
region_changes() {
  shot "$target" "$work/a.png" && sleep 0.3 && shot "$target" "$work/b.png" &&
    convert "$work/a.png" -crop "$1" +repage "$work/a-crop.png" && convert "$work/b.png" -crop "$1" +repage "$work/b-crop.png" &&
    [[ $(compare -metric AE "$work/a-crop.png" "$work/b-crop.png" null: 2>&1 || true) != 0 ]]
}
# The picture fills the window: its far corner moves too, not only a 4:3 part of it.
wait_until 30 region_changes 60x45+180+135 || fail "the window's far corner stays still: not drawn over the whole window"

xdotool windowsize "$target" 360 270
size_followed() { shot "$target" "$work/s.png" && [[ $(identify -format '%wx%h' "$work/s.png") == 360x270 ]]; }
wait_until 20 size_followed || fail "the xev window did not take the new size"
wait_until 30 region_changes 110x80+245+185 || fail "the part the window grew by is not drawn"
[[ $(top_level) -eq $windows_before ]] || fail "the demo opened a window of its own ($windows_before top-level windows before, $(top_level) now)"

# Endless: the first run of two 2-second songs ends, the next starts with a new seed in the same
# window, in the same process.
seed_count() { grep -c '^halcyone: seed' "$work/stderr" || true; }
wait_until 90 bash -c "(( \$(grep -c '^halcyone: seed' $work/stderr) >= 2 ))" || fail "no second run"
[[ $(grep '^halcyone: seed' "$work/stderr" | sort -u | wc -l) -eq $(seed_count) ]] || fail "a seed came twice"
[[ ! -s "$work/rc" ]] || fail "the program ended after its first run"
wait_until 30 region_changes 360x270+0+0 || fail "the picture stops after the first run"

# The window goes: the program ends, quickly and with one line.
kill "$target_pid"
wait "$target_pid" 2> /dev/null || true
target_pid=""
status=$(wait_exit 10) || fail "the program outlived its window"
[[ "$status" == 0 ]] || fail "status $status when the window went during play"
grep -q '^halcyone: the window to draw in has gone$' "$work/stderr" || fail "no word on the window's end"
grep -q 'X Error\|BadWindow\|BadDrawable' "$work/stderr" && fail "X errors reached stderr"
echo "ok"
