#!/usr/bin/env bash
# halcyone-farm over 1, 2 and 4 hosts: sshd servers on 127.0.0.1 (tests/support/ssh_hosts.sh), each
# pinned to cores of its own (taskset over every session it runs), rendering the same video in the
# same parts; the wall time of the whole farm render (version check, copies, parts, join) and the
# speed-up against one host, with the machine's load average beside it (the cores are shared).
#   bench/farm_bench.sh [HALCYONE_FARM [MEDIA]]
# Defaults: build/release/halcyone-farm, build/sample-media (build/release/tools/make-media DIR).
# HALCYONE_BENCH_HOSTS (default "1 2 4") and HALCYONE_BENCH_CORES (cores per host, default 3) pick
# the runs, HALCYONE_BENCH_PARTS (default 4) the parts; the render: seed 42, 1280x720, 30 fps, 1:15
# to 1:55 (1,200 frames, all of them in effect two: parts of equal frame counts in both effects would
# differ in cost, the effects drawing at different speeds).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
farm=$(realpath "${1:-$root/build/release/halcyone-farm}")
media=${2:-$root/build/sample-media}
host_counts=${HALCYONE_BENCH_HOSTS:-1 2 4}
cores=${HALCYONE_BENCH_CORES:-3}
parts=${HALCYONE_BENCH_PARTS:-4}
[[ -x $farm ]] || { echo "farm_bench: no halcyone-farm at $farm (scripts/build release)" >&2; exit 1; }
[[ -d $media ]] || { echo "farm_bench: no media in $media (build/release/tools/make-media $media)" >&2; exit 1; }
media=$(realpath "$media")
most=0
for n in $host_counts; do ((n > most)) && most=$n; done
((most * cores <= $(nproc))) || { echo "farm_bench: $most hosts of $cores cores need $((most * cores)) cores, this machine has $(nproc)" >&2; exit 1; }

work=$(mktemp -d /tmp/halcyone-farm-bench-XXXXXX)
source "$root/tests/support/ssh_hosts.sh"
trap 'stop_ssh_hosts; rm -rf "$work"' EXIT
cpu_lists=()
for ((i = 0; i < most; i++)); do cpu_lists+=("$((i * cores))-$((i * cores + cores - 1))"); done
start_ssh_hosts "$work/hosts" "$most" "${cpu_lists[@]}"
for ((i = 1; i <= most; i++)); do ln -s "$(dirname "$farm")/halcyone" "$hosts_dir/h$i/bin/halcyone"; done

echo "machine: $(nproc) cores; hosts of $cores cores each; $parts parts of 1280x720, 30 fps, 1:15-1:55"
one=""
for n in $host_counts; do
  head -n "$n" "$hosts_loginfile" > "$work/hosts-$n"
  rm -rf "$work/out.mp4" "$work/out.mp4.farm"
  start=$(date +%s.%N)
  "$farm" --sshloginfile "$work/hosts-$n" --ssh "$hosts_ssh" --parts "$parts" --seed 42 --data "$media" \
    --size 1280x720 --fps 30 --from 1:15 --to 1:55 "$work/out.mp4" 2> "$work/err" || { cat "$work/err" >&2; exit 1; }
  end=$(date +%s.%N)
  wall=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", e - s }')
  one=${one:-$wall}
  awk -v n="$n" -v w="$wall" -v o="$one" -v l="$(cut -d' ' -f1 /proc/loadavg)" \
    'BEGIN { printf "%d host(s): wall %6.1f s  speed-up %5.2fx  (%.2f x hosts)  load average %s\n", n, w, o / w, o / w / n, l }'
done
