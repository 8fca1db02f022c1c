#!/usr/bin/env bash
# Run on demand (as root, with the network; a few minutes): installs the packages into a minimal
# Debian system made by mmdebstrap from the mirror this machine's apt uses, without Recommends, so
# that Depends alone must carry the program, then runs there `halcyone --version`, `--print-plan`
# and one second of `--frames` on the offscreen driver (Mesa through EGL, no display).
# Usage: tests/package/minimal_root_test.sh [halcyone_*.deb halcyone-data_*.deb]
#   (without packages it builds them with scripts/package first)
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
say() { echo "minimal-root: $*" >&2; }
fail() { echo "FAIL: $*" >&2; exit 1; }

[[ $(id -u) -eq 0 ]] || fail "run as root: the minimal system is made and entered with chroot"
command -v mmdebstrap > /dev/null || fail "mmdebstrap is missing (scripts/install-deps --tests installs it)"
if [[ $# -eq 0 ]]; then
  say "building the packages (scripts/package)"
  mapfile -t debs < <("$source/scripts/package")
else
  debs=("$@")
fi
for i in "${!debs[@]}"; do debs[$i]=$(realpath "${debs[$i]}"); done

# The suite and the Debian sources of this machine's apt (other vendors' lists stay out).
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
mirrors=()
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [[ -f "$list" ]] && grep -qi 'debian' "$list" && mirrors+=("$list")
done
[[ ${#mirrors[@]} -gt 0 ]] || fail "no Debian source in /etc/apt"
say "suite $suite from ${mirrors[*]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
includes=()
for deb in "${debs[@]}"; do includes+=("--include=$deb"); done
# The checks run inside the new system while mmdebstrap has it mounted; the system is thrown away.
# mmdebstrap's own hook makes the package files visible inside under the same paths, as dpkg needs.
mmdebstrap --variant=apt --mode=root --format=null \
  --hook-dir=/usr/share/mmdebstrap/hooks/file-mirror-automount \
  --aptopt='APT::Install-Recommends "false"' --aptopt='APT::Install-Suggests "false"' \
  "${includes[@]}" \
  --customize-hook="bash $source/tests/package/minimal_root_checks.sh \"\$1\" $work" \
  "$suite" /dev/null "${mirrors[@]}" 2> "$work/mmdebstrap.log" ||
  { tail -n 40 "$work/mmdebstrap.log" >&2; fail "mmdebstrap or the checks inside (above)"; }
cat "$work/report" >&2
echo "minimal-root: the packages run on a minimal $suite system with their Depends alone"
