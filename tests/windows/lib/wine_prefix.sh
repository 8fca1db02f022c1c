# Sourced by the Windows tests: wine with a private prefix beside the build (made once, on first
# use, under a lock) and wine's own diagnostics off. The test X server is the one scripts/test
# starts; wine's opengl32 draws through the same Mesa as the Linux build.
#   $windows_build  the Windows build folder, set before sourcing
command -v wine >/dev/null || { echo "wine is not installed (scripts/install-deps --tests installs it)" >&2; exit 1; }

export WINEPREFIX=$windows_build/wine-prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer on first start
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export NO_AT_BRIDGE=1
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent

(
  flock 9
  if [[ ! -f $WINEPREFIX/.ready ]]; then
    rm -rf "$WINEPREFIX"
    timeout 600 wine wineboot --init >/dev/null 2>&1 || { echo "wineboot failed" >&2; exit 1; }
    timeout 120 wineserver --wait || true
    touch "$WINEPREFIX/.ready"
  fi
) 9>"$windows_build/wine-prefix.lock"
