# Sourced by the Windows tests of halcyone.exe: runs it under wine in the private prefix that
# lib/wine_prefix.sh makes.
#   $1  the Windows build folder (halcyone.exe, libmpg123-0.dll, fake-ffmpeg.exe)
#   $2  the Linux program, for the tests that compare the two
set -euo pipefail
windows_build=$(realpath "$1")
linux_halcyone=$(realpath "${2:-/nonexistent}" 2>/dev/null || echo /nonexistent)
exe=$windows_build/halcyone.exe
[[ -f $exe ]] || { echo "no $exe" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/wine_prefix.sh"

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
