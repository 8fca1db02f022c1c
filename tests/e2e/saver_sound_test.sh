#!/usr/bin/env bash
# A screen-saver mode is silent unless --sound is given: the audio device is not even opened (SDL's
# disk driver writes every sample a device is given to a file), and with --sound the songs reach it.
set -euo pipefail
source "$(dirname "$0")/lib/demo_x.sh"

make_short_media 2
target_pid=""
trap 'if [[ -n "$target_pid" ]]; then kill "$target_pid" 2>/dev/null || true; wait "$target_pid" 2>/dev/null || true; fi; cleanup' EXIT
xev -geometry 160x120 -name halcyone-sound-target > /dev/null 2>&1 &
target_pid=$!
target=""
find_target() { target=$(window_id halcyone-sound-target) && [[ -n "$target" ]]; }
wait_until 20 find_target || fail "no xev window"

# Bytes of sound that are not silence (32-bit float samples of 0 are four zero bytes).
sounding() { [[ -s "$1" ]] && [[ $(tr -d '\0' < "$1" | head -c 4096 | wc -c) -gt 1000 ]]; }

for mode in silent sound; do
  out=$work/$mode.raw
  extra=()
  [[ $mode == sound ]] && extra=(--sound)
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$out \
    start_demo --window-id "$target" --data "$work/media" --verbose "${extra[@]}"
  wait_first_frame 60 || fail "$mode: no first frame"
  if [[ $mode == sound ]]; then
    wait_until 30 sounding "$out" || fail "--sound: nothing reached the audio device"
  else
    # Played for a while (past the first song's start and its fade-in), still nothing written.
    holds_for 3 test ! -s "$out" || fail "a screen-saver mode without --sound opened the audio device"
  fi
  program=$(pgrep -g "$demo_group" -x halcyone) || fail "$mode: no halcyone process"
  kill -TERM $program
  wait_exit 10 > /dev/null || fail "$mode: SIGTERM did not end it"
done
echo "ok"
