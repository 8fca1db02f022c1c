# Sourced (after lib/wine.sh) by the Windows tests that drive a program's dialogs and windows under
# wine in the test X server a case at a time: each case's program in a process group of its own
# with its status in $work/rc, the case's stderr shown when it fails, and its windows found by
# their titles.
#   $3  the media folder, in $media
source "$(dirname "${BASH_SOURCE[0]}")/../../e2e/lib/wait_until.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../e2e/lib/dialog_units.sh"
media=$(realpath "$3")
[[ -d $media ]] || fail "no media in $3 (build/release/tools/make-media makes them)"
[[ -n ${DISPLAY:-} ]] || fail "no DISPLAY: run under scripts/test"

case_name=""
fail() {
  echo "FAIL${case_name:+ [$case_name]}: $*" >&2
  echo "--- stderr:" >&2
  cat "$work/err" >&2 2>/dev/null || true
  exit 1
}

# start_case PROGRAM CASE ARGS...: PROGRAM under wine in a process group of its own, whose id goes
# to $started; its status goes to $work/rc.
start_case() {
  local program=$1
  case_name=$2
  shift 2
  rm -f "$work/rc"
  : >"$work/out"
  : >"$work/err"
  (exec setsid bash -c 'wine "$@" >out 2>err; echo $? >rc' _ "$program" "$@") &
  started=$!
}
ended() { [[ -s $work/rc ]]; }
running() { ! ended || fail "ended with status $(cat "$work/rc")"; }
expect_exit() {  # STATUS SECONDS
  wait_until "$2" ended || fail "still running after $2 s"
  [[ $(cat "$work/rc") == "$1" ]] || fail "exit status $(cat "$work/rc"), expected $1"
}

# window_id TITLE: a top-level window with exactly this title (wine lists it with its class).
window_id() { xwininfo -root -tree 2>/dev/null | awk -v t="\"$1\": (" 'index($0, t) { print $1; exit }'; }
found_window() { running && found=$(window_id "$1") && [[ -n $found ]]; }
# wait_window TITLE SECONDS: the window's id once it is there.
wait_window() {
  found=""
  wait_until "$2" found_window "$1" || fail "no window \"$1\" within $2 s"
  echo "$found"
}
# click X Y: a click at that point of $dialog.
click() { xdotool mousemove --window "$dialog" "$1" "$2" click 1; }
