#!/usr/bin/env bash
# The screen saver's costs, measured on the real program drawing into a foreign window (an xev
# window, as a saver's preview gives one):
#   memory  resident memory over HALCYONE_BENCH_RUNS (default 20) endless runs of 1-second songs:
#           as the program reports it between runs (--verbose: once a run's objects are freed), and
#           the growth after the first; beside it the peak of each run, which follows the size of
#           its structure (the GL driver's binning of the boxes). Measured twice: as it runs, and
#           with LP_NUM_THREADS=0 (llvmpipe rasterises on the drawing thread, with no threads of
#           its own). Each run has a GL context of its own: the driver keeps memory sized by the
#           frames drawn, several MB after a large structure, until the context it belongs to goes
#   cpu     CPU time per minute of play at the saver's default cap (30 fps) and uncapped
#           (--max-fps 0: the display's pace), over HALCYONE_BENCH_SECONDS (default 60) each
#   bench/saver_bench.sh [memory|cpu|all] [PROGRAM]
# Needs an X server: the one in DISPLAY, or a private Xvfb started here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
what=${1:-all}
program=$(realpath "${2:-$root/build/release/halcyone}")
runs=${HALCYONE_BENCH_RUNS:-20}
seconds=${HALCYONE_BENCH_SECONDS:-60}
[[ -x $program ]] || { echo "saver_bench: no program at $program (scripts/build release)" >&2; exit 1; }
export NO_AT_BRIDGE=1 DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

work=$(mktemp -d)
target_pid=""
demo_pid=""
cleanup() {
  # Waited for by pid: a bare wait would wait for the private Xvfb too, which only stop_xserver ends.
  if [[ -n "$demo_pid" ]]; then kill -KILL "$demo_pid" 2> /dev/null || true; wait "$demo_pid" 2> /dev/null || true; fi
  if [[ -n "$target_pid" ]]; then kill "$target_pid" 2> /dev/null || true; wait "$target_pid" 2> /dev/null || true; fi
  rm -rf "$work"
  [[ -n ${started_x:-} ]] && stop_xserver
  true
}
trap cleanup EXIT
if [[ -z ${DISPLAY:-} ]]; then
  source "$root/scripts/xserver.sh"
  start_xserver 1024x768
  started_x=1
fi
make_media=$(dirname "$program")/tools/make-media

xev -geometry 480x360 -name halcyone-bench-target > /dev/null 2>&1 &
target_pid=$!
target=""
for _ in $(seq 100); do
  target=$(xwininfo -root -tree | awk '/"halcyone-bench-target"/ { print $1; exit }')
  [[ -n "$target" ]] && break
  sleep 0.1
done
[[ -n "$target" ]] || { echo "saver_bench: no xev window" >&2; exit 1; }

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2> /dev/null || echo 0; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2> /dev/null || echo 0; }
runs_started() { grep -c '^halcyone: seed' "$work/stderr" 2> /dev/null || true; }

memory() {
  [[ -d "$work/short" ]] || "$make_media" "$work/short" --seconds 1 > /dev/null 2>&1
  local label=$1
  shift
  env "$@" "$program" --window-id "$target" --max-fps 0 --data "$work/short" --verbose 2> "$work/stderr" &
  demo_pid=$!
  local -a peak=()
  local run
  # Sampled ten times a second; each sample counts for the run that is playing.
  while :; do
    run=$(runs_started)
    ((run > runs)) && break
    kill -0 "$demo_pid" 2> /dev/null || { echo "saver_bench: the program ended: $(cat "$work/stderr")" >&2; exit 1; }
    if ((run > 0)); then
      local now
      now=$(rss_kb "$demo_pid")
      ((now > ${peak[run]:-0})) && peak[run]=$now
    fi
    sleep 0.1
  done
  kill -TERM "$demo_pid"
  wait "$demo_pid" 2> /dev/null || true
  demo_pid=""
  local -a after=() heap=()
  mapfile -t after < <(awk '/^halcyone: run over, / { print $4 }' "$work/stderr")
  mapfile -t heap < <(awk '/^halcyone: run over, / { print $7 }' "$work/stderr")
  echo "memory ($label): $runs endless runs of 1-second songs at 480x360 (kB)"
  local i line="" later_max=0
  for ((i = 1; i <= runs; ++i)); do line+=" ${peak[i]}"; done
  echo "  peak while each run plays:      $line"
  echo "  resident after each run freed:  ${after[*]}"
  echo "  heap in use after each run:     ${heap[*]}"
  for ((i = 1; i < ${#after[@]}; ++i)); do ((after[i] > later_max)) && later_max=${after[i]}; done
  echo "memory ($label): resident after run 1 ${after[0]} kB, highest after a later run $later_max kB:" \
    "growth $((later_max - after[0])) kB"
  later_max=0
  for ((i = 1; i < ${#heap[@]}; ++i)); do ((heap[i] > later_max)) && later_max=${heap[i]}; done
  echo "memory ($label): heap in use after run 1 ${heap[0]} kB, highest after a later run $later_max kB:" \
    "growth $((later_max - heap[0])) kB (limit 2048)"
}

cpu_per_minute() {
  local label=$1
  shift
  "$program" --window-id "$target" --data "$work/songs" --verbose "$@" 2> "$work/stderr" &
  demo_pid=$!
  for _ in $(seq 300); do grep -q '^halcyone: first frame' "$work/stderr" && break; sleep 0.1; done
  local hz before after
  hz=$(getconf CLK_TCK)
  before=$(cpu_ticks "$demo_pid")
  local start=$EPOCHREALTIME
  sleep "$seconds"
  after=$(cpu_ticks "$demo_pid")
  local end=$EPOCHREALTIME
  kill -TERM "$demo_pid"
  wait "$demo_pid" 2> /dev/null || true
  demo_pid=""
  awk -v l="$label" -v b="$before" -v a="$after" -v hz="$hz" -v s="$start" -v e="$end" \
    'BEGIN { printf "cpu: %-28s %6.1f CPU-seconds per minute (%.1f cores)\n", l, (a - b) / hz * 60 / (e - s), (a - b) / hz / (e - s) }'
}

cpu() {
  "$make_media" "$work/songs" --seconds 30 > /dev/null 2>&1
  cpu_per_minute "default cap (30 fps)"
  cpu_per_minute "uncapped (--max-fps 0)" --max-fps 0
}

memories() {
  memory "as it runs"
  memory "LP_NUM_THREADS=0" LP_NUM_THREADS=0
}

case "$what" in
  memory) memories ;;
  cpu) cpu ;;
  all) memories; cpu ;;
  *) echo "saver_bench: memory, cpu or all" >&2; exit 2 ;;
esac
