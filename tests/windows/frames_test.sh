#!/usr/bin/env bash
# The same seed gives the same pictures and sound on Windows as on Linux: --frames of a short
# window at 320x240, with and without multisampling, byte for byte.
source "$(dirname "$0")/lib/wine.sh"
media=$(realpath "$3")
[[ -x $linux_halcyone ]] || fail "no Linux program at $linux_halcyone"
ln -s "$media" "$work/data"
cd "$work"

for fsaa in 0 4; do
  # One process on each side (parts on Windows: jobs_test.sh).
  args=(--jobs 1 --seed 42 --fps 4 --size 320x240 --fsaa "$fsaa" --from 0:30 --to 0:33)
  SDL_VIDEODRIVER=offscreen "$linux_halcyone" --frames linux-$fsaa "${args[@]}" 2>linux.err ||
    fail "Linux --frames failed: $(cat linux.err)"
  status=$(run_exe --frames "windows-$fsaa" "${args[@]}")
  [[ $status == 0 ]] || fail "Windows --frames --fsaa $fsaa: status $status: $(cat "$work/err")"
  count=$(find "linux-$fsaa" -name '*.png' | wc -l)
  [[ $count -ge 12 ]] || fail "Linux wrote only $count frames"
  differing=$(cd "linux-$fsaa" && for f in *; do cmp -s "$f" "../windows-$fsaa/$f" || echo "$f"; done)
  [[ -z $differing ]] || fail "--fsaa $fsaa: these differ from Linux's: $(echo $differing | head -c 300)"
  [[ $(ls "windows-$fsaa" | wc -l) == $(ls "linux-$fsaa" | wc -l) ]] || fail "--fsaa $fsaa: other files on Windows"
done
echo "ok"
