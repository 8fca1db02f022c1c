#!/usr/bin/env bash
# The program as an XScreenSaver hack, under the real daemon: a settings file that lists only this
# build's program (as "GL: halcyone --root"), an Xvfb of the test's own, and the daemon run as an
# ordinary user (XScreenSaver launches no hack as root: the test makes a user of its own when it
# runs as root, as CI does). Activated, the scene fills the saver's window and keeps changing; when
# a run of short songs has ended the same process plays the next one with a new seed; deactivated,
# the hack is gone within a second.
set -euo pipefail
source "$(dirname "$0")/lib/wait_until.sh"
export NO_AT_BRIDGE=1
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent

skip() { echo "SKIP: $*"; exit 77; }
command -v xscreensaver > /dev/null && command -v xscreensaver-command > /dev/null ||
  skip "xscreensaver is not installed (scripts/install-deps --tests installs it)"
halcyone_built=$(realpath "$1")
make_media=$(dirname "$halcyone_built")/tools/make-media

user=""
xvfb=""
daemon_group=""
# Everything lives in a folder the daemon's user can read: the program, the media, its home.
base=$(mktemp -d)
chmod 755 "$base"
cleanup() {
  set +e
  if [[ -n "$daemon_group" ]]; then
    as_user xscreensaver-command -exit > /dev/null 2>&1
    kill -KILL -- "-$daemon_group" 2> /dev/null
  fi
  # The hacks run in process groups of their own: every process of the test's own user goes.
  if [[ -n "$user" && "$user" != "$(id -un)" ]]; then
    pkill -KILL -U "$user" 2> /dev/null
    wait_until 10 bash -c "! pgrep -U $user > /dev/null"
    userdel "$user" 2> /dev/null
  fi
  if [[ -n "$xvfb" ]]; then kill "$xvfb" 2> /dev/null; wait "$xvfb" 2> /dev/null; fi
  rm -rf "$base"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [[ -f "$base/home/log" ]] && { echo "--- xscreensaver log:" >&2; tail -n 40 "$base/home/log" >&2; }
  exit 1
}

cp "$halcyone_built" "$base/halcyone"
"$make_media" "$base/media" --seconds 2 > /dev/null 2> "$base/make-media.err" || fail "make-media: $(cat "$base/make-media.err")"
chmod -R a+rX "$base"
mkdir "$base/home"

if [[ $EUID -eq 0 ]]; then
  command -v useradd > /dev/null && command -v runuser > /dev/null || skip "running as root without useradd/runuser"
  user=halcyone-saver-$$
  useradd --no-create-home --home-dir "$base/home" --shell /usr/sbin/nologin "$user" || fail "useradd $user"
  chown "$user" "$base/home"
else
  user=$(id -un)
fi

# An X server any local user may use (-ac), on a display of its own.
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 480x360x24 -ac -nolisten tcp 3> "$fifo" > /dev/null 2>&1 &
xvfb=$!
read -r -t 20 number < "$fifo" || { rm -f "$fifo"; fail "Xvfb did not start"; }
rm -f "$fifo"
display=":$number"

as_user() {
  local environment=(env HOME="$base/home" DISPLAY="$display" SDL_AUDIODRIVER=dummy NO_AT_BRIDGE=1
    DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent)
  if [[ "$user" == "$(id -un)" ]]; then "${environment[@]}" "$@"; else runuser -u "$user" -- "${environment[@]}" "$@"; fi
}

# Only our hack, never blanking or cycling by itself; --verbose puts the seeds in the daemon's log.
cat > "$base/home/.xscreensaver" << EOT
timeout: 0:30:00
cycle: 0:00:00
lock: False
fade: False
unfade: False
splash: False
dpmsEnabled: False
mode: one
selected: 0
programs: GL: $base/halcyone --root --data $base/media --verbose \\n
EOT
chown "$user" "$base/home/.xscreensaver"

start_daemon() {
  (
    if [[ "$user" == "$(id -un)" ]]; then
      exec setsid env HOME="$base/home" DISPLAY="$display" SDL_AUDIODRIVER=dummy NO_AT_BRIDGE=1 \
        DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent xscreensaver --no-splash --verbose --log "$base/home/log"
    else
      exec setsid runuser -u "$user" -- env HOME="$base/home" DISPLAY="$display" SDL_AUDIODRIVER=dummy NO_AT_BRIDGE=1 \
        DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent xscreensaver --no-splash --verbose --log "$base/home/log"
    fi
  ) > "$base/daemon.out" 2>&1 &
  daemon_group=$!
  disown
}
# Once in a while (seen once in CI, on a loaded machine) the daemon starts and then never answers
# its command program; a second daemon on the same display has always answered.
start_daemon
if ! wait_until 30 as_user xscreensaver-command -time > /dev/null 2>&1; then
  echo "the daemon did not answer within 30 s: starting it again" >&2
  kill -KILL -- "-$daemon_group" 2> /dev/null || true
  start_daemon
  wait_until 30 as_user xscreensaver-command -time > /dev/null 2>&1 || fail "the daemon did not answer: $(cat "$base/daemon.out")"
fi

# The hack: our program, started by the daemon, found among the user's processes (not by name).
hack_pid() { ps -U "$user" -o pid=,stat=,args= | awk -v p="$base/halcyone" '$3 == p && $2 !~ /Z/ { print $1; exit }'; }
shot() { DISPLAY="$display" import -window root "png:$1" 2> /dev/null; }
spread() { convert "$1" -colorspace gray -format '%[fx:standard_deviation]' info:; }
not_uniform() { shot "$base/now.png" && [[ $(spread "$base/now.png") != 0 ]] && awk -v s="$(spread "$base/now.png")" 'BEGIN { exit !(s > 0.02) }'; }
changes() {
  shot "$base/one.png" && sleep 0.3 && shot "$base/two.png" &&
    [[ $(compare -metric AE "$base/one.png" "$base/two.png" null: 2>&1 || true) != 0 ]]
}
seeds() { grep -o '^halcyone: seed [0-9]*' "$base/home/log" 2> /dev/null | awk '{ print $3 }' || true; }

as_user xscreensaver-command -activate > /dev/null || fail "xscreensaver-command -activate"
wait_until 30 bash -c "[[ -n \"\$(ps -U $user -o args= | awk -v p=$base/halcyone '\$1 == p')\" ]]" ||
  fail "the daemon started no hack"
pid=$(hack_pid)
[[ -n "$pid" ]] || fail "the hack ended at once"
wait_until 60 grep -q '^halcyone: first frame' "$base/home/log" || fail "no first frame in the saver's window"
wait_until 30 not_uniform || fail "the screen stays uniform under the saver"
wait_until 30 changes || fail "the saver's picture does not change"
first=$(seeds | head -n 1)

# The run ends after two 2-second songs and the tail; the same process plays the next run.
wait_until 90 bash -c "[[ \$(grep -c '^halcyone: seed' $base/home/log) -ge 2 ]]" || fail "no second run"
second=$(seeds | sed -n 2p)
[[ "$second" != "$first" ]] || fail "the second run has the first one's seed $first"
[[ "$(hack_pid)" == "$pid" ]] || fail "the hack was restarted (pid $pid, now $(hack_pid)): it must never end by itself"
grep -E "pid $pid\b.*(exited|terminated|crashed)" "$base/home/log" && fail "the daemon saw the hack end"
wait_until 30 changes || fail "the picture stops changing after the first run"

# Deactivated: the daemon sends SIGTERM, and the hack is gone within a second.
as_user xscreensaver-command -deactivate > /dev/null || fail "xscreensaver-command -deactivate"
asked=$EPOCHREALTIME
gone() { [[ -z "$(ps -o stat= -p "$pid" | grep -v Z || true)" ]]; }
until gone; do
  awk -v a="$asked" -v n="$EPOCHREALTIME" 'BEGIN { exit !(n - a < 1.0) }' || fail "the hack was still running 1 s after -deactivate"
  sleep 0.05
done
echo "ok (seeds $first, $second; gone $(awk -v a="$asked" -v n="$EPOCHREALTIME" 'BEGIN { printf "%.2f", n - a }') s after -deactivate)"
