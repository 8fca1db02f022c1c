#!/usr/bin/env bash
# halcyone.exe's command line under wine: --version and --help answer on stdout with status 0, a bad
# option gets one line on stderr and status 2, as on Linux.
source "$(dirname "$0")/lib/wine.sh"

[[ $(run_exe --version) == 0 ]] || fail "--version: status $(cat "$work/err")"
grep -q '^halcyone ' "$work/out" || fail "--version printed: $(cat "$work/out")"
grep -q 'SDL 2\.32\.10' "$work/out" || fail "--version does not name SDL 2.32.10: $(cat "$work/out")"

[[ $(run_exe --help) == 0 ]] || fail "--help: status"
grep -q '^Usage: halcyone' "$work/out" || fail "--help printed: $(head -3 "$work/out")"
! grep -q $'\r' "$work/out" || fail "--help wrote CR LF line ends"
# Windows's own places and names, in 80 columns.
grep -q 'LOCALAPPDATA%\\Halcyone' "$work/out" || fail "--help does not name the Windows media folders"
! grep -q 'XDG_DATA\|halcyone-make-media' "$work/out" || fail "--help names Linux's media folders"
awk 'length > 80 { print; bad = 1 } END { exit bad }' "$work/out" >&2 || fail "--help is wider than 80 columns"

status=$(run_exe --no-such-option)
[[ $status == 2 ]] || fail "a bad option ended with status $status"
[[ $(wc -l <"$work/err") == 1 ]] || fail "a bad option printed: $(cat "$work/err")"
[[ ! -s $work/out ]] || fail "a bad option wrote to stdout"
grep -q '^halcyone: ' "$work/err" || fail "the message does not start with the program's name: $(cat "$work/err")"
echo "ok"
