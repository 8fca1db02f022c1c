#!/usr/bin/env bash
# One render on every core (the default: no --jobs) against one process (--jobs 1): the same render
# run both ways in turn, A B A B (HALCYONE_BENCH_ROUNDS rounds, default 2), so that a machine whose
# load changes weighs on both alike; each run's wall time, the CPU time of the whole process tree and
# the cores that kept busy (CPU over wall), then the medians and their wall-time ratio. The cases:
#   720p   the whole demo at 1280x720, 30 fps
#   1080p  a minute (1:00 to 2:00) at 1920x1080, 60 fps
#   720p@2 the 720p case on two cores only (taskset -c 0,1), where the default is two processes
#   bench/render_jobs_bench.sh [PROGRAM [MEDIA]]
# Defaults: build/release/halcyone, build/sample-media (build/release/tools/make-media DIR).
# HALCYONE_BENCH_CASES (default "720p 1080p 720p@2") picks the cases; seed 42, --fsaa 4
# (HALCYONE_BENCH_FSAA). The load average is printed with every run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/release/halcyone}
media=${2:-$root/build/sample-media}
cases=${HALCYONE_BENCH_CASES:-720p 1080p 720p@2}
rounds=${HALCYONE_BENCH_ROUNDS:-2}
fsaa=${HALCYONE_BENCH_FSAA:-4}
[[ -x $program ]] || { echo "render_jobs_bench: no program at $program (scripts/build release)" >&2; exit 1; }
[[ -d $media ]] || { echo "render_jobs_bench: no media in $media (build/release/tools/make-media $media)" >&2; exit 1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
work=$(mktemp -d /tmp/halcyone-jobs-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

# One render; prints "wall cpu" in seconds (the CPU time of every process it waited for).
measure() {
  local out=$work/out.mp4 start end
  rm -rf "$out" "$out.parts"
  start=$(date +%s.%N)
  local before after me=$BASHPID
  before=$(awk '{print $14+$15+$16+$17}' "/proc/$me/stat")
  "$@" --render "$out" > /dev/null 2> "$work/err" || { cat "$work/err" >&2; return 1; }
  end=$(date +%s.%N)
  after=$(awk '{print $14+$15+$16+$17}' "/proc/$me/stat")
  local hz; hz=$(getconf CLK_TCK)
  awk -v s="$start" -v e="$end" -v b="$before" -v a="$after" -v hz="$hz" 'BEGIN { printf "%.1f %.1f\n", e - s, (a - b) / hz }'
}

row() {  # name, jobs label, wall, cpu
  awk -v n="$1" -v j="$2" -v w="$3" -v c="$4" -v l="$(cut -d' ' -f1-3 /proc/loadavg)" \
    'BEGIN { printf "%-7s %-9s wall %7.1f s  cpu %7.1f s  cores busy %5.2f  load %s\n", n, j, w, c, c / w, l }'
}

median() { tr ' ' '\n' | sort -n | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "machine: $(nproc) cores usable, $(uname -m); program: $program; --fsaa $fsaa, $rounds rounds"
for c in $cases; do
  prefix=()
  case $c in
    720p)   args=(--size 1280x720 --fps 30) ;;
    1080p)  args=(--size 1920x1080 --fps 60 --from 1:00 --to 2:00) ;;
    720p@2) args=(--size 1280x720 --fps 30); prefix=(taskset -c 0,1) ;;
    *) echo "render_jobs_bench: unknown case $c" >&2; exit 2 ;;
  esac
  common=("${prefix[@]}" "$program" --seed 42 --fsaa "$fsaa" --data "$media" "${args[@]}")
  w1=() c1=() wd=() cd=()
  for ((i = 0; i < rounds; i++)); do
    read -r w t < <(measure "${common[@]}" --jobs 1)
    row "$c" "--jobs 1" "$w" "$t"
    w1+=("$w") c1+=("$t")
    read -r w t < <(measure "${common[@]}")
    row "$c" default "$w" "$t"
    wd+=("$w") cd+=("$t")
  done
  m1=$(echo "${w1[*]}" | median) mc1=$(echo "${c1[*]}" | median)
  md=$(echo "${wd[*]}" | median) mcd=$(echo "${cd[*]}" | median)
  awk -v n="$c" -v a="$m1" -v ac="$mc1" -v b="$md" -v bc="$mcd" 'BEGIN {
    printf "%-7s medians: --jobs 1 %.1f s (%.2f cores busy), default %.1f s (%.2f cores busy): %.2fx faster\n",
      n, a, ac / a, b, bc / b, a / b }'
done
