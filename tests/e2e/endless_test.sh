#!/usr/bin/env bash
# --endless in a window of the demo's own: three runs of short songs in a row, each with a new seed,
# all in the one window of one process; ESC still ends it.
set -euo pipefail
source "$(dirname "$0")/lib/demo_x.sh"

make_short_media 2
start_demo --no-dialog --windowed --endless --data "$work/media" --verbose
dismiss_vsync_box
win=$(wait_window "Halcyone :: Mirelight" 30) || fail "no demo window"

runs() { grep -c '^halcyone: seed' "$work/stderr" || true; }
three_runs() { [[ $(runs) -ge 3 ]]; }
wait_until 150 three_runs || fail "$(runs) runs started, not three"
[[ ! -s "$work/rc" ]] || fail "the program ended (status $(cat "$work/rc"))"
seeds=$(grep '^halcyone: seed' "$work/stderr" | head -n 3 | awk '{ print $3 }')
[[ $(sort -u <<< "$seeds" | wc -l) -eq 3 ]] || fail "the seeds repeat: $(tr '\n' ' ' <<< "$seeds")"
# Each run reported its frames: all three played through, not skipped.
[[ $(grep -c '^halcyone: effect two:' "$work/stderr" || true) -ge 2 ]] || fail "the runs did not play through"
# Still the one window the first run opened.
[[ "$(window_id "Halcyone :: Mirelight")" == "$win" ]] || fail "the window changed between runs"
[[ $(xwininfo -root -tree | grep -c '"Halcyone :: Mirelight"' || true) -eq 1 ]] || fail "more than one demo window"

xdotool windowfocus --sync "$win" key Escape
status=$(wait_exit 20) || fail "ESC did not end endless play"
[[ "$status" == 0 ]] || fail "status $status after ESC"
echo "ok (seeds $(tr '\n' ' ' <<< "$seeds"))"
