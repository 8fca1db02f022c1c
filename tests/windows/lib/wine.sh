# Sourced by the Windows tests: runs halcyone.exe under wine in a private prefix beside the build
# (made once, on first use, under a lock), with wine's own diagnostics off. The test X server is
# the one scripts/test starts; wine's opengl32 draws through the same Mesa as the Linux build.
#   $1  the Windows build folder (halcyone.exe, libmpg123-0.dll, fake-ffmpeg.exe)
#   $2  the Linux program, for the tests that compare the two
set -euo pipefail
windows_build=$(realpath "$1")
linux_halcyone=$(realpath "${2:-/nonexistent}" 2>/dev/null || echo /nonexistent)
exe=$windows_build/halcyone.exe
[[ -f $exe ]] || { echo "no $exe" >&2; exit 1; }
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

work=$(mktemp -d)
cleanup_wine() { rm -rf "$work"; }
trap cleanup_wine EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run_exe ARGS...: halcyone.exe under wine; stdout and stderr into $work/out and $work/err, status
# echoed. Bounded: a hung run counts as status 124.
run_exe() {
  local status=0
  timeout 600 wine "$exe" "$@" >"$work/out" 2>"$work/err" || status=$?
  echo "$status"
}

# A Windows path for a Linux one (wine maps Z: to /).
winpath() { echo "Z:${1//\//\\}"; }
