# Sourced by the end-to-end tests: start the demo under the test X server, find its windows, press
# keys, take screenshots, and clean up whatever is left by process group. Every wait has a timeout.
export NO_AT_BRIDGE=1
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

[[ -n "${DISPLAY:-}" ]] || { echo "no DISPLAY: run under scripts/test" >&2; exit 1; }
halcyone=$(realpath "$1")
work=$(mktemp -d)
# A media folder that holds nothing: every song falls back to a minute of silence.
mkdir "$work/no-media"
demo_group=""

cleanup() {
  if [[ -n "$demo_group" ]]; then kill -KILL -- "-$demo_group" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [[ -f "$work/stderr" ]]; then echo "--- demo stderr:" >&2; cat "$work/stderr" >&2; fi
  exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/wait_until.sh"

# quietly CHECK...: a check that calls fail, run in a subshell so that its failure only returns 1
# (for wait_until); the last try is then made without it, to fail with the check's own message.
quietly() { ("$@") >/dev/null 2>&1; }

# holds_for SECONDS COMMAND...: COMMAND keeps succeeding for SECONDS (what must not happen is
# watched for the whole time, not looked for once after a pause); status 1 at the first failure.
holds_for() {
  local until=$((SECONDS + $1))
  shift
  while ((SECONDS < until)); do
    "$@" || return 1
    sleep 0.2
  done
  "$@"
}

# start_demo ARGS...: runs halcyone in its own process group from $work; its status goes to $work/rc.
start_demo() {
  rm -f "$work/rc"
  (cd "$work" && exec setsid bash -c '"$@" >stdout 2>stderr; echo $? >rc' _ "$halcyone" "$@") &
  demo_group=$!
}

# wait_exit SECONDS: waits for the demo to end; prints its status.
wait_exit() {
  local deadline=$((SECONDS + $1))
  while [[ ! -s "$work/rc" ]]; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
  demo_group=""
  cat "$work/rc"
}

# wait_first_frame SECONDS: waits until a demo started with --verbose reports its first frame; fails
# when the time runs out or the demo ends first (its status is then in $work/rc).
wait_first_frame() {
  local deadline=$((SECONDS + $1))
  until grep -q "^halcyone: first frame" "$work/stderr" 2>/dev/null; do
    [[ ! -s "$work/rc" ]] || return 1
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}

# window_id TITLE: the id of a top-level window with exactly this title, if any (SDL windows are not
# found by xdotool's name search).
window_id() {
  xwininfo -root -tree | awk -v t="\"$1\":" '$2 == t || index($0, t) { print $1; exit }'
}

# wait_window TITLE SECONDS: prints the window's id once it exists.
wait_window() {
  local deadline=$((SECONDS + $2)) id=""
  while [[ -z "$id" ]]; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
    id=$(window_id "$1")
  done
  echo "$id"
}

# dismiss_vsync_box: the box appears on every windowed run under Xvfb (no swap interval there).
dismiss_vsync_box() {
  local box
  box=$(wait_window "VSYNC!" 30) || fail "the VSYNC box did not appear"
  xdotool mousemove --window "$box" 10 10 windowfocus --sync "$box" key Return
  local deadline=$((SECONDS + 10))
  while [[ -n "$(window_id "VSYNC!")" ]]; do
    ((SECONDS < deadline)) || fail "the VSYNC box did not go away on Return"
    sleep 0.2
  done
}

# red_pixels FILE [GEOMETRY]: how many pixels are close to pure red (optionally inside a crop).
red_pixels() {
  local crop=()
  [[ -n "${2:-}" ]] && crop=(-crop "$2" +repage)
  convert "$1" "${crop[@]}" -alpha off -fuzz 30% -fill black +opaque red -fill white -opaque red \
    -colorspace gray -format '%[fx:round(mean*w*h)]' info:
}

# shot WINDOW FILE
shot() { import -window "$1" "png:$2"; }

# make_short_media SECONDS: a complete data folder at $work/media with songs SECONDS long, made by
# the real make-media that the build puts next to the program.
make_short_media() {
  local make_media
  make_media=$(dirname "$halcyone")/tools/make-media
  [[ -x "$make_media" ]] || fail "no tools/make-media next to the program"
  "$make_media" "$work/media" --seconds "$1" >/dev/null 2>"$work/make-media.err" ||
    fail "make-media: $(cat "$work/make-media.err")"
}
