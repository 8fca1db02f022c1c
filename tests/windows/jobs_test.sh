#!/usr/bin/env bash
# --jobs on Windows: two processes of halcyone.exe, started by itself, render four parts that give the frames
# and the sound of one Linux process, byte for byte, and leave nothing of the parts behind.
source "$(dirname "$0")/lib/wine.sh"
media=$(realpath "$3")
[[ -x $linux_halcyone ]] || fail "no Linux program at $linux_halcyone"
ln -s "$media" "$work/data"
cd "$work"

args=(--seed 42 --fps 4 --size 160x120 --from 0:30 --to 0:33)
SDL_VIDEODRIVER=offscreen "$linux_halcyone" --frames linux --jobs 1 "${args[@]}" 2>linux.err ||
  fail "Linux --frames failed: $(cat linux.err)"
status=$(run_exe --frames windows --jobs 2 "${args[@]}")
[[ $status == 0 ]] || fail "Windows --frames --jobs 2: status $status: $(cat "$work/err")"
grep -q "in 4 parts side by side" "$work/err" || fail "not rendered in four parts: $(cat "$work/err")"
[[ $(ls linux | wc -l) -ge 13 ]] || fail "Linux wrote only $(ls linux | wc -l) files"
differing=$(cd linux && for f in *; do cmp -s "$f" "../windows/$f" || echo "$f"; done)
[[ -z $differing ]] || fail "these differ from Linux's: $(echo $differing | head -c 300)"
[[ $(ls -A windows | wc -l) == $(ls -A linux | wc -l) ]] || fail "other files on Windows: $(ls -A windows | head -c 300)"
echo "ok"
