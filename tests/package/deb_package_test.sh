#!/usr/bin/env bash
# The Debian package as a user gets it: made by CPack from this build, checked by lintian --pedantic
# (no error, no warning), its control fields, copyright, changelog and manual pages read as a
# maintainer would, then unpacked into a temporary root and started from there: it finds media in
# that root's share/halcyone through XDG_DATA_DIRS; the desktop entry passes desktop-file-validate.
# Usage: deb_package_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" > "$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/out/halcyone_*.deb) || fail "no .deb written"

# Lintian: informational tags may stay (the README's packaging section explains each), nothing worse.
command -v lintian > /dev/null || fail "lintian is missing (scripts/install-deps --tests installs it)"
status=0
lintian --pedantic --display-info --fail-on error,warning "$deb" > "$work/lintian" 2> "$work/lintian.err" || status=$?
grep -E '^[EW]: ' "$work/lintian" && fail "lintian reports errors or warnings (above)"
[[ $status -eq 0 ]] || { cat "$work/lintian.err" >&2; fail "lintian failed (status $status)"; }

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == halcyone ]] || fail "package name $(field Package)"
version=$(field Version)
depends=$(field Depends)
recommends=$(field Recommends)
# SDL opens libGL.so.1 and libEGL.so.1 at run time, which dpkg-shlibdeps cannot see.
for needed in libsdl2-2.0-0 libgl1 libegl1 fonts-dejavu-core; do
  grep -Eq "(^|, )$needed( |,|$)" <<< "$depends" || fail "Depends lacks $needed: $depends"
done
for wanted in halcyone-data libgl1-mesa-dri ffmpeg parallel openssh-client rsync; do
  grep -Eq "(^|, )$wanted( |,|$)" <<< "$recommends" || fail "Recommends lacks $wanted: $recommends"
done
[[ $(field Description | wc -l) -gt 3 ]] || fail "no long description: $(field Description)"

root=$work/root
dpkg-deb -x "$deb" "$root"
doc=$root/usr/share/doc/halcyone
for file in usr/bin/halcyone usr/bin/halcyone-make-media usr/share/man/man6/halcyone.6.gz \
  usr/share/man/man1/halcyone-make-media.1.gz usr/share/applications/halcyone.desktop \
  usr/bin/halcyone-farm usr/share/man/man1/halcyone-farm.1.gz \
  usr/share/icons/hicolor/48x48/apps/halcyone.png usr/share/icons/hicolor/256x256/apps/halcyone.png \
  usr/share/doc/halcyone/copyright usr/share/doc/halcyone/changelog.gz usr/share/doc/halcyone/README.md.gz; do
  [[ -s "$root/$file" ]] || fail "$file missing from the package"
done
[[ ! -e "$root/usr/share/halcyone" ]] || fail "the sample media belong in halcyone-data, not in halcyone"
desktop-file-validate "$root/usr/share/applications/halcyone.desktop" || fail "desktop entry"

# The XScreenSaver hack: the program itself where XScreenSaver runs hacks from (a relative link,
# which lintian wants within /usr), its settings where XScreenSaver reads them, and the daemon
# suggested.
hack=$root/usr/libexec/xscreensaver/halcyone
[[ -L "$hack" && $(readlink "$hack") == ../../bin/halcyone ]] || fail "libexec/xscreensaver/halcyone is not a link to ../../bin/halcyone"
[[ $(realpath "$hack") == "$root/usr/bin/halcyone" ]] || fail "the hack's link leads to $(realpath "$hack")"
grep -Eq '(^|, )xscreensaver( |,|$)' <<< "$(field Suggests)" || fail "Suggests lacks xscreensaver: $(field Suggests)"
python3 - "$root/usr/share/xscreensaver/config/halcyone.xml" <<'PY' || fail "the XScreenSaver settings file"
import sys, xml.etree.ElementTree as ET
saver = ET.parse(sys.argv[1]).getroot()
assert saver.tag == "screensaver" and saver.get("name") == "halcyone" and saver.get("gl") == "yes", saver.attrib
assert [c.get("arg") for c in saver.iter("command")] == ["--root"]
args = [e.get("arg-set") or e.get("arg") for e in saver.iter() if e.get("arg-set") or e.get("arg")]
for wanted in ("--sound", "--fsaa 2", "--fsaa 0", "--max-fps %"):
    assert wanted in args, (wanted, args)
assert saver.find("_description").text.strip()
PY

# The copyright file: machine-readable, our MIT licence word for word as in LICENSE, and a stanza
# for the one library compiled into the program (CLI11, header-only).
copyright=$doc/copyright
head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
  fail "copyright is not machine-readable"
grep -q '^Copyright: 2026 The Halcyone developers$' "$copyright" || fail "copyright names not our copyright"
# The stand-alone License paragraph (the one that opens with its name), its text unindented.
terms=$(awk -v RS= '/^License: MIT\n/' "$copyright" | sed '1d;s/^ //;s/^\.$//')
expected=$(sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE")
[[ "$terms" == "$expected" ]] || fail "the copyright file's MIT terms differ from LICENSE"
grep -q '^License: BSD-3-clause$' "$copyright" && grep -q 'CLI11' "$copyright" || fail "CLI11's licence is missing"

# The changelog's latest entry is this version.
zcat "$doc/changelog.gz" | head -n 1 | grep -q "^halcyone ($version) " ||
  fail "changelog's first entry is not $version: $(zcat "$doc/changelog.gz" | head -n 1)"

# Manual pages: the sections a reader looks for, each example its own command line.
page=$(zcat "$root/usr/share/man/man6/halcyone.6.gz")
sections=$(grep '^\.SH' <<< "$page" | sed 's/^\.SH //;s/"//g' | tr '\n' '|')
[[ "$sections" == "NAME|SYNOPSIS|DESCRIPTION|EXIT STATUS|ENVIRONMENT|FILES|EXAMPLES|REPORTING BUGS|COPYRIGHT|SEE ALSO|" ]] ||
  fail "halcyone(6) sections: $sections"
sed -n '/^\.SH "\?SEE ALSO/,$p' <<< "$page" | grep -q 'ffmpeg' || fail "SEE ALSO does not name ffmpeg(1)"
sed -n '/^\.SH FILES/,/^\.SH/p' <<< "$page" | grep -q '/usr/share/halcyone' || fail "FILES does not name /usr/share/halcyone"
sed -n '/^\.SH "REPORTING BUGS"/,/^\.SH/p' <<< "$page" | grep -q 'Reporting a bug' || fail "no word on reporting bugs"
examples=$(sed -n '/^\.SH EXAMPLES/,/^\.SH/p' <<< "$page" | grep -c '^halcyone\(\\-make\\-media\)\? ' || true)
[[ $examples -ge 2 ]] || fail "EXAMPLES has $examples command lines of their own"
sed -n '/^\.SH EXAMPLES/,/^\.SH/p' <<< "$page" | grep -E '^halcyone .*halcyone' && fail "two examples run together"
tool_page=$(zcat "$root/usr/share/man/man1/halcyone-make-media.1.gz")
grep -A1 '^\.SH NAME' <<< "$tool_page" | grep -q '^halcyone-make-media \\- ' || fail "halcyone-make-media(1) NAME"
grep -q '^\.SH "EXIT STATUS"' <<< "$tool_page" || fail "halcyone-make-media(1) has no EXIT STATUS"
farm_page=$(zcat "$root/usr/share/man/man1/halcyone-farm.1.gz")
grep -A1 '^\.SH NAME' <<< "$farm_page" | grep -q '^halcyone-farm \\- ' || fail "halcyone-farm(1) NAME"
grep -q '^\.SH EXAMPLES' <<< "$farm_page" && grep -q '^\.SH "EXIT STATUS"' <<< "$farm_page" ||
  fail "halcyone-farm(1) lacks EXAMPLES or EXIT STATUS"

# Run from elsewhere, with nothing in the usual places but the package's share folder.
cd "$work"
run() { env -u HALCYONE_DATA -u XDG_DATA_HOME HOME="$work/home" XDG_DATA_DIRS="$root/usr/share" DISPLAY= \
  SDL_AUDIODRIVER=none SDL_VIDEODRIVER=none "$root/usr/bin/halcyone" "$@"; }
run --version > "$work/version" || fail "--version"
grep -q "^halcyone $version$" "$work/version" || fail "version line: $(cat "$work/version")"
grep -q 'SDL' "$work/version" || fail "library versions: $(cat "$work/version")"
grep -q '^License: MIT' "$work/version" || fail "--version does not name the licence: $(cat "$work/version")"
[[ $("$root/usr/bin/halcyone-farm" --version) == "halcyone-farm $version" ]] || fail "halcyone-farm --version"


# halcyone-data is made by scripts/package; here a short set from the package's own generator
# stands in for it, where that package puts it.
"$root/usr/bin/halcyone-make-media" "$root/usr/share/halcyone" --seconds 2 > /dev/null 2>&1 || fail "make-media"
run --print-plan --seed 3 > "$work/plan" 2> "$work/plan.err" || fail "--print-plan: $(cat "$work/plan.err")"
grep -q '"songLengthMs":\[[0-9]*,[0-9]*\]' "$work/plan" || fail "plan: $(head -c 200 "$work/plan")"
grep -q '"songLengthMs":\[60000' "$work/plan" && fail "the songs were not found: $(cat "$work/plan.err")"
echo "package: all checks passed"
