#!/usr/bin/env bash
# The cost of running the Windows program under wine: the same --frames renders by the Linux build
# and by halcyone.exe under wine (both on the same Mesa llvmpipe), back to back and taking turns, so
# that the machine's load weighs on both alike; reported as median wall and CPU times and the
# wine/Linux wall ratios with and without the start-up. The sides take turns at going first (a
# render right after the other side's is measurably slower on a shared machine), and the ratio is
# the median over pairs of turns of each pair's geometric mean, so that neither the order nor a
# change of load between turns counts. The start-up of each side is measured in the same
# turn as a render of one frame with the same settings (loading, the first frame's shaders,
# closing), and subtracted.
#   bench/windows_frames_bench.sh [WINDOWS_BUILD [LINUX_PROGRAM [MEDIA]]]
# Defaults: build/windows-x86_64 (scripts/build-windows), build/release/halcyone, build/sample-media.
# HALCYONE_BENCH_RUNS (default 4, rounded up to an even count) sets the runs per side and case. HALCYONE_BENCH_CASES picks the
# cases by name (default all): small (320x240, 10 fps, 4 s), 720p (1280x720, 30 fps, 8 s, --fsaa 4,
# the default) and 720p-fsaa0. Needs an X server for wine's hidden window: the one in DISPLAY, or a
# private Xvfb started here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
windows_build=${1:-$root/build/windows-x86_64}
linux_program=${2:-$root/build/release/halcyone}
media=${3:-$root/build/sample-media}
runs=${HALCYONE_BENCH_RUNS:-4}
cases=${HALCYONE_BENCH_CASES:-small 720p 720p-fsaa0}
[[ -f $windows_build/halcyone.exe ]] || { echo "windows_frames_bench: no $windows_build/halcyone.exe (scripts/build-windows)" >&2; exit 1; }
[[ -x $linux_program ]] || { echo "windows_frames_bench: no Linux program at $linux_program (scripts/build release)" >&2; exit 1; }
[[ -d $media ]] || { echo "windows_frames_bench: no media in $media (build/release/tools/make-media $media)" >&2; exit 1; }
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "windows_frames_bench: HALCYONE_BENCH_RUNS must be a positive count" >&2; exit 1; }
((runs % 2 == 0)) || runs=$((runs + 1))  # whole pairs of turns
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

# measure COMMAND...: "WALL_MS CPU_MS" of the command (CPU: user and system time of it and the
# children it waited for; wine's server is not among them); its output in run.err. A failure ends
# the benchmark.
measure() {
  local TIMEFORMAT='%R %U %S' times
  times=$({ time "$@" >run.out 2>run.err; } 2>&1) ||
    { echo "windows_frames_bench: '$*' failed: $(tail -3 run.err)" >&2; exit 1; }
  awk '{ printf "%d %d\n", $1 * 1000, ($2 + $3) * 1000 }' <<<"$times"
}
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# paired RATIO...: the geometric mean of each pair of consecutive ratios, one a line.
paired() { printf '%s\n' "$@" | awk 'NR % 2 == 1 { a = $1 } NR % 2 == 0 { printf "%.3f\n", sqrt(a * $1) }'; }
as_seconds() { awk -v ms="$1" 'BEGIN { printf "%.2f", ms / 1000 }'; }

native() { SDL_VIDEODRIVER=offscreen measure "$linux_program" --frames "$@"; }
under_wine() { measure wine "$windows_build/halcyone.exe" --frames "$@"; }

# run_case NAME DESCRIPTION TO ONE_FRAME_TO ARGUMENTS...: the render's arguments without --to; the
# render ends at TO, the start-up's render of one frame at ONE_FRAME_TO.
run_case() {
  local name=$1 description=$2 to=$3 one_frame_to=$4
  shift 4
  local args=(--seed 42 "$@")
  # One warm-up each: the prefix's first start and the page cache are not what is measured.
  rm -rf native wine
  native native "${args[@]}" --to "$to" >/dev/null
  under_wine wine "${args[@]}" --to "$to" >/dev/null
  local frames wine_frames
  frames=$(find native -name '*.png' | wc -l)
  wine_frames=$(find wine -name '*.png' | wc -l)
  [[ $frames == "$wine_frames" && $frames -gt 0 ]] ||
    { echo "windows_frames_bench: $frames frames natively, $wine_frames under wine" >&2; exit 1; }
  cmp -s <(cd native && sha256sum ./*.png) <(cd wine && sha256sum ./*.png) ||
    { echo "windows_frames_bench: $name: the frames under wine differ from the Linux build's" >&2; exit 1; }

  local n=() nc=() w=() wc=() ns=() ws=() whole=() ratios=() i times
  for ((i = 0; i < runs; i++)); do
    rm -rf native wine native1 wine1
    if ((i % 2 == 0)); then
      times=$(native native "${args[@]}" --to "$to")
      n+=("${times% *}") nc+=("${times#* }")
      times=$(under_wine wine "${args[@]}" --to "$to")
      w+=("${times% *}") wc+=("${times#* }")
    else
      times=$(under_wine wine "${args[@]}" --to "$to")
      w+=("${times% *}") wc+=("${times#* }")
      times=$(native native "${args[@]}" --to "$to")
      n+=("${times% *}") nc+=("${times#* }")
    fi
    times=$(native native1 "${args[@]}" --to "$one_frame_to")
    ns+=("${times% *}")
    times=$(under_wine wine1 "${args[@]}" --to "$one_frame_to")
    ws+=("${times% *}")
    whole+=("$(awk -v n="${n[i]}" -v w="${w[i]}" 'BEGIN { printf "%.3f", w / n }')")
    ratios+=("$(awk -v n="${n[i]}" -v w="${w[i]}" -v ns="${ns[i]}" -v ws="${ws[i]}" \
      'BEGIN { if (n > ns && w > ws) printf "%.3f", (w - ws) / (n - ns); else print "nan" }')")
  done
  local mn mw mnc mwc mns mws
  mn=$(median "${n[@]}") mw=$(median "${w[@]}") mnc=$(median "${nc[@]}") mwc=$(median "${wc[@]}")
  mns=$(median "${ns[@]}") mws=$(median "${ws[@]}")
  echo "windows_frames_bench: $name: --frames of $frames frames, $description (median of $runs runs each; frames identical)"
  echo "  Linux       $(as_seconds "$mn") s wall, $(as_seconds "$mnc") s CPU   (start-up $(as_seconds "$mns") s)"
  echo "  under wine  $(as_seconds "$mw") s wall, $(as_seconds "$mwc") s CPU   (start-up $(as_seconds "$mws") s)"
  awk -v whole="$(median $(paired "${whole[@]}"))" -v r="$(median $(paired "${ratios[@]}"))" -v all="${ratios[*]}" \
    'BEGIN { printf "  wine / Linux: %.2f for the render, %.2f without the start-ups (each turn: %s)\n", whole, r, all }'
}

for name in $cases; do
  case $name in
    small) run_case small "320x240 at 10 fps, 0:00 to 0:04, no multisampling" 0:04 0:00.050 --fps 10 --size 320x240 --fsaa 0 ;;
    720p) run_case 720p "1280x720 at 30 fps, 0:00 to 0:08, --fsaa 4" 0:08 0:00.020 --fps 30 --size 1280x720 --fsaa 4 ;;
    720p-fsaa0) run_case 720p-fsaa0 "1280x720 at 30 fps, 0:00 to 0:08, no multisampling" \
      0:08 0:00.020 --fps 30 --size 1280x720 --fsaa 0 ;;
    *) echo "windows_frames_bench: no case named $name (small, 720p, 720p-fsaa0)" >&2; exit 1 ;;
  esac
done
