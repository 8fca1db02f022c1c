#!/usr/bin/env bash
# The cost of running the Windows program under wine: the same short --frames render by the Linux
# build and by halcyone.exe under wine (both on the same Mesa llvmpipe), back to back and taking turns,
# so that the machine's load weighs on both alike; reported as the median times and their ratio,
# beside wine's start-up alone (--version).
#   bench/windows_frames_bench.sh [WINDOWS_BUILD [LINUX_PROGRAM [MEDIA]]]
# Defaults: build/windows-x86_64 (scripts/build-windows), build/release/halcyone, build/sample-media.
# HALCYONE_BENCH_RUNS (default 3) sets the runs per side. Needs an X server for wine's hidden
# window: the one in DISPLAY, or a private Xvfb started here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
windows_build=${1:-$root/build/windows-x86_64}
linux_program=${2:-$root/build/release/halcyone}
media=${3:-$root/build/sample-media}
runs=${HALCYONE_BENCH_RUNS:-3}
[[ -f $windows_build/halcyone.exe ]] || { echo "windows_frames_bench: no $windows_build/halcyone.exe (scripts/build-windows)" >&2; exit 1; }
[[ -x $linux_program ]] || { echo "windows_frames_bench: no Linux program at $linux_program (scripts/build release)" >&2; exit 1; }
[[ -d $media ]] || { echo "windows_frames_bench: no media in $media (build/release/tools/make-media $media)" >&2; exit 1; }
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "windows_frames_bench: HALCYONE_BENCH_RUNS must be a positive count" >&2; exit 1; }
windows_build=$(realpath "$windows_build")
linux_program=$(realpath "$linux_program")
media=$(realpath "$media")

if [[ -z ${DISPLAY:-} ]]; then
  source "$root/scripts/xserver.sh"
  start_xserver 1280x1024
  trap stop_xserver EXIT
fi
source "$root/tests/windows/lib/wine_prefix.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"; if declare -F stop_xserver >/dev/null; then stop_xserver; fi' EXIT
ln -s "$media" "$work/data"
cd "$work"

# Four seconds of the first effect at 10 frames per second: 40 frames and their sound.
args=(--seed 42 --fps 10 --size 320x240 --fsaa 0 --from 0:30 --to 0:34)

# seconds COMMAND...: the command's wall time; its output in run.err; a failure ends the benchmark.
seconds() {
  local start end
  start=$(date +%s%N)
  "$@" >run.out 2>run.err || { echo "windows_frames_bench: '$*' failed: $(tail -3 run.err)" >&2; exit 1; }
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
as_seconds() { awk -v ms="$1" 'BEGIN { printf "%.2f", ms / 1000 }'; }

# One warm-up each: the prefix's first start and the page cache are not what is measured.
t=$(SDL_VIDEODRIVER=offscreen seconds "$linux_program" --frames native "${args[@]}")
t=$(seconds wine "$windows_build/halcyone.exe" --frames wine "${args[@]}")
frames=$(find native -name '*.png' | wc -l)
wine_frames=$(find wine -name '*.png' | wc -l)
[[ $frames == "$wine_frames" && $frames -gt 0 ]] || { echo "windows_frames_bench: $frames frames natively, $wine_frames under wine" >&2; exit 1; }

native=() under_wine=() native_start=() wine_start=()
for ((i = 0; i < runs; i++)); do
  rm -rf native wine
  t=$(SDL_VIDEODRIVER=offscreen seconds "$linux_program" --frames native "${args[@]}")
  native+=("$t")
  t=$(seconds wine "$windows_build/halcyone.exe" --frames wine "${args[@]}")
  under_wine+=("$t")
  t=$(seconds "$linux_program" --version)
  native_start+=("$t")
  t=$(seconds wine "$windows_build/halcyone.exe" --version)
  wine_start+=("$t")
done
n=$(median "${native[@]}")
w=$(median "${under_wine[@]}")
ns=$(median "${native_start[@]}")
ws=$(median "${wine_start[@]}")
echo "windows_frames_bench: --frames of $frames frames at 320x240, no multisampling (median of $runs runs each)"
echo "  native      $(as_seconds "$n") s   (start-up $(as_seconds "$ns") s)"
echo "  under wine  $(as_seconds "$w") s   (start-up $(as_seconds "$ws") s)"
awk -v n="$n" -v w="$w" -v ns="$ns" -v ws="$ws" 'BEGIN {
  printf "  wine / native: %.2f for the render", w / n
  if (n > ns && w > ws) printf ", %.2f without the start-ups", (w - ws) / (n - ns)
  printf "\n" }'
