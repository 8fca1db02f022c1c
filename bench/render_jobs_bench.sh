#!/usr/bin/env bash
# One render on every core (--jobs auto) against one process (--jobs 1): the same render run both
# ways back to back, with the wall time, the CPU time of the whole process tree and the cores that
# kept busy (CPU over wall), and the wall-time ratio. The cases:
#   720p   the whole demo at 1280x720, 30 fps (the cores one process keeps busy: kCoresPerRender)
#   1080p  a minute (1:00 to 2:00) at 1920x1080, 60 fps
#   720p@2 the 720p case on two cores only (taskset -c 0,1): auto then picks one process, and
#          --jobs 2 is shown beside it
#   bench/render_jobs_bench.sh [PROGRAM [MEDIA]]
# Defaults: build/release/halcyone, build/sample-media (build/release/tools/make-media DIR).
# HALCYONE_BENCH_CASES (default "720p 1080p 720p@2") picks the cases; seed 42, --fsaa 4.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/release/halcyone}
media=${2:-$root/build/sample-media}
cases=${HALCYONE_BENCH_CASES:-720p 1080p 720p@2}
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

row() {  # name, jobs label, wall, cpu, reference wall
  awk -v n="$1" -v j="$2" -v w="$3" -v c="$4" -v r="$5" \
    'BEGIN { printf "%-7s --jobs %-5s wall %7.1f s  cpu %7.1f s  cores busy %5.2f  speed-up %5.2fx\n", n, j, w, c, c / w, r / w }'
}

echo "machine: $(nproc) cores usable, $(uname -m); program: $program"
for c in $cases; do
  prefix=()
  case $c in
    720p)   args=(--size 1280x720 --fps 30) ;;
    1080p)  args=(--size 1920x1080 --fps 60 --from 1:00 --to 2:00) ;;
    720p@2) args=(--size 1280x720 --fps 30); prefix=(taskset -c 0,1) ;;
    *) echo "render_jobs_bench: unknown case $c" >&2; exit 2 ;;
  esac
  common=("${prefix[@]}" "$program" --seed 42 --fsaa 4 --data "$media" "${args[@]}")
  read -r w1 c1 < <(measure "${common[@]}" --jobs 1)
  row "$c" 1 "$w1" "$c1" "$w1"
  read -r wa ca < <(measure "${common[@]}" --jobs auto)
  row "$c" auto "$wa" "$ca" "$w1"
  if [[ $c == 720p@2 ]]; then
    read -r w2 c2 < <(measure "${common[@]}" --jobs 2)
    row "$c" 2 "$w2" "$c2" "$w1"
  fi
done
