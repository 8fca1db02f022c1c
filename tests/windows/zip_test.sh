#!/usr/bin/env bash
# The zip a viewer downloads: unpacked into an empty folder, halcyone.exe finds the media in data\
# beside it from any working folder, and everything it needs is in the zip, the screen saver too.
source "$(dirname "$0")/lib/wine.sh"
zip=$(realpath "$3")
mkdir "$work/unpacked" "$work/elsewhere"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
for f in halcyone.exe halcyone.scr libmpg123-0.dll README.txt LICENSE.txt data/1.mp3 data/title1.jpg licenses; do
  [[ -e $work/unpacked/$f ]] || fail "the zip holds no $f"
done
# The screen saver is the program itself under the name Windows runs savers by.
cmp -s "$work/unpacked/halcyone.exe" "$work/unpacked/halcyone.scr" || fail "halcyone.scr is not halcyone.exe"
grep -q "right-click halcyone.scr in Explorer and choose Install" "$work/unpacked/README.txt" ||
  fail "README.txt does not say how to install the screen saver"
[[ ! -e $work/unpacked/libsyn123-0.dll ]] || fail "the zip carries libsyn123, which the program does not use"
exe=$work/unpacked/halcyone.exe
cd "$work/elsewhere"
status=$(run_exe --print-plan --seed 7)
[[ $status == 0 ]] || fail "--print-plan from the zip: status $status: $(cat "$work/err")"
grep -q '"seed": *7' "$work/out" || fail "--print-plan printed: $(head -c 200 "$work/out")"
! grep -qi warning "$work/err" || fail "the media were not all found: $(cat "$work/err")"
# The program is a GUI program (no console window from Explorer) for x86-64.
file "$exe" | grep -q 'PE32+ executable (GUI) x86-64' || fail "not a 64-bit GUI program: $(file "$exe")"
echo "ok"
