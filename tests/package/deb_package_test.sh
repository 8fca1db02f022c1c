#!/usr/bin/env bash
# The Debian package as a user gets it: made by CPack from this build, unpacked into a temporary
# root, the program started from there finds the media in that root's share/halcyone through
# XDG_DATA_DIRS; the desktop entry passes desktop-file-validate. Usage: deb_package_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" > "$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/out/halcyone_*.deb) || fail "no .deb written"
dpkg-deb --info "$deb" > "$work/info"
grep -q '^ Package: halcyone$' "$work/info" || fail "package name"
grep -q '^ Depends: .*libsdl2' "$work/info" || fail "no library dependencies: $(cat "$work/info")"

root=$work/root
dpkg-deb -x "$deb" "$root"
for file in usr/bin/halcyone usr/bin/halcyone-make-media usr/share/man/man6/halcyone.6 \
  usr/share/applications/halcyone.desktop usr/share/icons/hicolor/48x48/apps/halcyone.png \
  usr/share/icons/hicolor/256x256/apps/halcyone.png; do
  [[ -s "$root/$file" ]] || fail "$file missing from the package"
done
desktop-file-validate "$root/usr/share/applications/halcyone.desktop" || fail "desktop entry"

# Run from elsewhere, with nothing in the usual places but the package's share folder.
cd "$work"
run() { env -u HALCYONE_DATA -u XDG_DATA_HOME HOME="$work/home" XDG_DATA_DIRS="$root/usr/share" DISPLAY= \
  SDL_AUDIODRIVER=none SDL_VIDEODRIVER=none "$root/usr/bin/halcyone" "$@"; }
run --version > "$work/version" || fail "--version"
grep -q '^halcyone [0-9]' "$work/version" || fail "version line: $(cat "$work/version")"
grep -q 'SDL' "$work/version" || fail "library versions: $(cat "$work/version")"

# A package built without the sample set gets a short one from its own generator.
if [[ ! -d "$root/usr/share/halcyone" ]]; then
  "$root/usr/bin/halcyone-make-media" "$root/usr/share/halcyone" --seconds 2 > /dev/null 2>&1 || fail "make-media"
fi
run --print-plan --seed 3 > "$work/plan" 2> "$work/plan.err" || fail "--print-plan: $(cat "$work/plan.err")"
grep -q '"songLengthMs":\[[0-9]*,[0-9]*\]' "$work/plan" || fail "plan: $(head -c 200 "$work/plan")"
grep -q '"songLengthMs":\[60000' "$work/plan" && fail "the songs were not found: $(cat "$work/plan.err")"
echo "package: all checks passed"
