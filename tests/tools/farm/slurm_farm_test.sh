#!/usr/bin/env bash
# halcyone-farm on a Slurm cluster started here (slurmctld and two slurmd on 127.0.0.1,
# tests/support/slurm_cluster.sh): the job array and the join give the video of a local join; a
# task that fails leaves the join cancelled and is named, and rendering that part again alone
# (--only) joins the video after all. The cluster is stopped at the end.
# Usage: slurm_farm_test.sh HALCYONE_FARM MAKE_MEDIA
source "$(dirname "$0")/farm_test_lib.sh" "$@"
source "$support_dir/slurm_cluster.sh"
cleanups+=(stop_slurm_cluster)
status=0
start_slurm_cluster "$work/slurm" || status=$?
[[ $status -ne 77 ]] || { echo "SKIP: no Slurm"; exit 77; }
[[ $status -eq 0 ]] || fail "the Slurm cluster did not start"

reference_video "$work/reference.mp4"

# Submitted, then left to the cluster: the join writes the video once every part is done.
"$farm" --slurm --halcyone "$halcyone" --parts "$parts" "${render[@]}" "$work/array.mp4" 2> "$work/array.err" ||
  fail "submitting the farm render (status $?)"
grep -q 'squeue -j [0-9]*,[0-9]*' "$work/array.err" || fail "no word of the jobs to watch: $(cat "$work/array.err")"
wait_until 180 test -f "$work/array.mp4" || fail "the join job wrote no video: $(squeue 2>&1; cat "$work"/array.mp4.farm/log/*.log)"
same_video "$work/reference.mp4" "$work/array.mp4"

# The task of part 2 fails once: the join does not run, and part 2 is named with the way to render
# it again.
printf '#!/bin/bash\nif [[ " $* " == *" --part 2/%s "* && ! -e %q ]]; then echo "node trouble" >&2; exit 1; fi\nexec %q "$@"\n' \
  "$parts" "$work/mended" "$halcyone" > "$work/flaky-halcyone"
chmod +x "$work/flaky-halcyone"
farm_flaky() { "$farm" --slurm --wait --halcyone "$work/flaky-halcyone" --parts "$parts" "$@" "$work/again.mp4"; }
farm_flaky "${render[@]}" 2> "$work/again.err" && fail "a farm render with a failed task says it succeeded"
grep -q "failed parts: 2 .*--only 2" "$work/again.err" || fail "the failed part is not named: $(cat "$work/again.err")"
[[ ! -e $work/again.mp4 ]] || fail "a video was joined without part 2"
# Mended, part 2 alone (the seed comes from the unfinished render), then the join.
touch "$work/mended"
render_without_seed=("${render[@]:2}")
farm_flaky "${render_without_seed[@]}" --only 2 2> "$work/again.err" || fail "rendering part 2 again: $(cat "$work/again.err")"
same_video "$work/reference.mp4" "$work/again.mp4"
echo "slurm farm: all checks passed"
