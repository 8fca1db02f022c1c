#!/usr/bin/env bash
# The checks tests/package/minimal_root_test.sh runs inside the minimal system ROOT (an mmdebstrap
# customize hook), writing what it saw to REPORT_DIR/report. Usage: minimal_root_checks.sh ROOT REPORT_DIR
set -euo pipefail
root=$1
report=$2/report
fail() { echo "FAIL: $*" | tee -a "$report" >&2; exit 1; }
# A clean environment: no display, no settings of ours, the XDG defaults.
inside() { chroot "$root" env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

: > "$report"
for p in ffmpeg halcyone-data libgl1-mesa-dri; do
  echo "installed: $p $(inside dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null || echo none)" >> "$report"
done
inside dpkg-query -W -f='${db:Status-Abbrev}' ffmpeg 2>/dev/null | grep -q '^ii' &&
  fail "ffmpeg is installed: the Recommends were not left out"

inside halcyone --version > "$2/version" 2>&1 || fail "--version: $(cat "$2/version")"
grep -q '^halcyone [0-9]' "$2/version" && grep -q '^License: MIT' "$2/version" || fail "--version said: $(cat "$2/version")"
sed 's/^/  /' "$2/version" >> "$report"

inside halcyone --print-plan --seed 1 > "$2/plan" 2> "$2/plan.err" || fail "--print-plan: $(cat "$2/plan.err")"
grep -q '"songLengthMs":\[[0-9]*,[0-9]*\]' "$2/plan" || fail "plan: $(head -c 300 "$2/plan")"
grep -q '"songLengthMs":\[60000' "$2/plan" && fail "the songs in /usr/share/halcyone were not found: $(cat "$2/plan.err")"
echo "print-plan: $(grep -o '"songLengthMs":\[[0-9]*,[0-9]*\]' "$2/plan")" >> "$report"

# One second at 10 frames per second; the libraries loaded on the way are kept for the report.
inside env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LD_DEBUG=libs LD_DEBUG_OUTPUT=/tmp/ld \
  halcyone --frames /tmp/frames --fps 10 --size 320x240 --to 0:01 --seed 1 > "$2/frames.out" 2> "$2/frames.err" ||
  fail "--frames: $(tail -n 5 "$2/frames.err")"
frames=$(ls "$root/tmp/frames" | grep -c '\.png$' || true)
[[ $frames -eq 10 && -s "$root/tmp/frames/sound.wav" ]] || fail "--frames wrote $frames frames: $(ls "$root/tmp/frames")"
file=$(od -An -c -N 4 "$root/tmp/frames/0000009.png" | tr -d ' ')
[[ "$file" == '211PNG' ]] || fail "frame 9 is no PNG"
echo "frames: $frames PNG files and sound.wav from the offscreen driver" >> "$report"
echo "opened at run time: $(cat "$root"/tmp/ld.* | grep -o 'calling init: [^ ]*' | sed 's/calling init: //' |
  grep -E 'libGL|libEGL|libGLX|libgbm|dri|swrast|llvm' | xargs -n1 basename | sort -u | tr '\n' ' ')" >> "$report"
