#!/usr/bin/env bash
# The same seed draws the same run on Windows as on Linux: --print-plan gives byte-identical JSON
# for a table of seeds, with and without music, on the same media. The media are found in .\data
# by the Windows program's own search.
source "$(dirname "$0")/lib/wine.sh"
media=$(realpath "$3")
[[ -x $linux_halcyone ]] || fail "no Linux program at $linux_halcyone"
ln -s "$media" "$work/data"
cd "$work"

for seed in 1 42 777 123456 4000000000; do
  for extra in "" --no-music; do
    args=(--print-plan --seed "$seed" $extra)
    "$linux_halcyone" "${args[@]}" >linux.json 2>/dev/null || fail "Linux ${args[*]} failed"
    status=$(run_exe "${args[@]}")
    [[ $status == 0 ]] || fail "Windows ${args[*]}: status $status: $(cat "$work/err")"
    cmp -s linux.json "$work/out" || fail "${args[*]}: the plans differ: $(diff <(tr , '\n' <linux.json) <(tr , '\n' <"$work/out") | head -5)"
  done
done
echo "ok"
