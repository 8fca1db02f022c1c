#!/usr/bin/env bash
# A whole run with short songs, music on: loading, both effects, the end fade and the tail, then the
# program ends by itself with status 0.
set -euo pipefail
source "$(dirname "$0")/lib/demo_x.sh"

make_short_media 3

start_demo --no-dialog --windowed --seed 11 --data "$work/media" --verbose
dismiss_vsync_box
started=$SECONDS
wait_window "Halcyone :: Mirelight" 30 >/dev/null || fail "no demo window"
status=$(wait_exit 90) || fail "the demo did not end by itself"
[[ "$status" == 0 ]] || fail "exit status $status at the end of the run"
# Two songs of about three seconds, the tail, and the loading: not over at once.
((SECONDS - started >= 5)) || fail "the run ended after only $((SECONDS - started)) s"
grep -q "first frame" "$work/stderr" || fail "no first frame reported"
# --verbose: each effect's frame statistics at exit.
for effect in one two; do
  grep -Eq "^halcyone: effect $effect: [1-9][0-9]* frames, [0-9.]+ fps mean, frame time p50 [0-9.]+ ms, p90 [0-9.]+ ms, p99 [0-9.]+ ms$" \
    "$work/stderr" || fail "no frame statistics for effect $effect: $(cat "$work/stderr")"
done
echo "ok"
