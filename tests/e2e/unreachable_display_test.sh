#!/usr/bin/env bash
# DISPLAY names an X server that is gone (a closed ssh -X session): the demo says it cannot open the
# display and ends with status 1 within seconds, with or without the dialog, instead of playing the
# whole demo into SDL's offscreen driver. Asked for by name, the offscreen driver is still allowed.
set -euo pipefail
source "$(dirname "$0")/lib/demo_x.sh"

gone=90
while [[ -e /tmp/.X11-unix/X$gone || -e /tmp/.X$gone-lock ]]; do gone=$((gone + 1)); done
# A session's own runtime folder, without a Wayland display in it.
runtime="$work/runtime"
mkdir -m 700 "$runtime"

for dialog in --no-dialog ""; do
  set +e
  timeout 20 env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=":$gone" XDG_RUNTIME_DIR="$runtime" \
    "$halcyone" $dialog --windowed --no-music --data "$work/no-media" >"$work/out" 2>"$work/err"
  status=$?
  set -e
  [[ $status == 1 ]] || fail "display :$gone ${dialog:-with the dialog}: status $status: $(cat "$work/err")"
  [[ $(wc -l <"$work/err") == 1 ]] || fail "display :$gone ${dialog:-with the dialog}: $(cat "$work/err")"
  grep -q "cannot open display \":$gone\"" "$work/err" || fail "display :$gone: $(cat "$work/err")"
done

# Asked for by name, the offscreen driver runs the demo (no key reaches it: cleanup ends it).
export SDL_VIDEODRIVER=offscreen
start_demo --no-dialog --windowed --no-music --data "$work/no-media" --verbose
if ! wait_first_frame 60; then
  [[ ! -s "$work/rc" ]] || fail "SDL_VIDEODRIVER=offscreen: ended with status $(cat "$work/rc")"
  fail "SDL_VIDEODRIVER=offscreen: no frame drawn"
fi
echo "ok"
