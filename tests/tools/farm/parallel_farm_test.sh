#!/usr/bin/env bash
# halcyone-farm over GNU parallel, on three hosts that are sshd servers on 127.0.0.1, each with its
# own port, host key, home and program folder (tests/support/ssh_hosts.sh): the farmed video equals a
# local join of the same parts; an interrupted farm render goes on where it stopped; a host that goes
# down in the middle of its part costs nothing but time; a host with another halcyone, or one that
# does not answer, is named before anything is rendered; a shared folder needs no copies.
# Usage: parallel_farm_test.sh HALCYONE_FARM MAKE_MEDIA
source "$(dirname "$0")/farm_test_lib.sh" "$@"
for tool in parallel rsync; do
  command -v "$tool" > /dev/null || { echo "SKIP: no $tool (scripts/install-deps --tests installs it)"; exit 77; }
done
source "$support_dir/ssh_hosts.sh"
cleanups+=(stop_ssh_hosts)
status=0
start_ssh_hosts "$work/hosts" 3 || status=$?
[[ $status -ne 77 ]] || { echo "SKIP: no sshd"; exit 77; }
[[ $status -eq 0 ]] || fail "the ssh hosts did not start"

# host_program I normal|stalls|old: what `halcyone` is on host I. A stalling host starts no part
# until it is stopped (so that it is surely in the middle of one); an old one is another version.
host_program() {
  local bin=$hosts_dir/h$1/bin
  rm -f "$bin/halcyone"
  case $2 in
    normal) ln -s "$halcyone" "$bin/halcyone" ;;
    stalls) printf '#!/bin/bash\ncase " $* " in *" --render "*) while :; do sleep 0.1; done ;; esac\nexec %q "$@"\n' \
              "$halcyone" > "$bin/halcyone" ;;
    old) printf '#!/bin/sh\necho "halcyone 0.0.1"\necho "commit 0123456789ab, Release build"\n' > "$bin/halcyone" ;;
  esac
  chmod +x "$bin/halcyone" 2>/dev/null || true
}
for i in 1 2 3; do host_program "$i" normal; done
port_of() { cat "$hosts_dir/h$1/port"; }
# host_renders I: a part is being rendered in one of host I's sessions.
host_renders() {
  local sid
  [[ -f $hosts_dir/h$1/sessions ]] || return 1
  while read -r sid; do
    ps -o args= -s "$sid" 2>/dev/null | grep -q -- '--render' && return 0
  done < "$hosts_dir/h$1/sessions"
  return 1
}
host_idle() { ! host_renders "$1"; }
# parts_done NAME N: the job log of NAME's farm render counts N finished parts.
parts_done() {
  [[ $(awk -F '\t' 'NR > 1 && $7 == 0' "$work/$1.mp4.farm/joblog" 2>/dev/null | wc -l) -eq $2 ]]
}

# farm_run NAME [OPTIONS]: farms NAME.mp4 out in the foreground; its messages in NAME.err.
farm_run() {
  local name=$1
  shift
  "$farm" --sshloginfile "${loginfile:-$hosts_loginfile}" --ssh "$hosts_ssh" --parts "$parts" "${render[@]}" "$@" \
    "$work/$name.mp4" 2> "$work/$name.err"
}
# farm_start NAME: the same in the background, in a process group of its own ($farm_pid), with
# SIGINT handled as in a terminal's foreground (a background job of a script starts with it ignored).
farm_pid=""
farm_start() {
  setsid env --default-signal=INT "$farm" --sshloginfile "$hosts_loginfile" --ssh "$hosts_ssh" --parts "$parts" \
    "${render[@]}" "$work/$1.mp4" 2> "$work/$1.err" &
  farm_pid=$!
}
stop_farm() { [[ -z $farm_pid ]] || kill -KILL -- "-$farm_pid" 2>/dev/null || true; }
cleanups=(stop_farm "${cleanups[@]}")
farm_running() { kill -0 "$farm_pid" 2>/dev/null; }
# farm_wait NAME: waits for the farm started in the background; its status in $farm_rc.
farm_wait() {
  wait_until 120 eval '! farm_running' || fail "$1: the farm did not end"
  farm_rc=0
  wait "$farm_pid" || farm_rc=$?
  farm_pid=""
}

reference_video "$work/reference.mp4"

# Three hosts: the video of a local join; the parts were shared out; nothing stays on the hosts.
farm_run plain || fail "plain farm render (status $?)"
same_video "$work/reference.mp4" "$work/plain.mp4"
[[ $(grep -o 'done on [^ ]*' "$work/plain.err" | sort -u | wc -l) -ge 2 ]] || fail "the parts did not go to several hosts"
[[ ! -e $work/plain.mp4.farm ]] || fail "the work folder stayed after the join"
leftovers=$(find "$hosts_dir"/h*/home -mindepth 1 | head -n 3)
[[ -z $leftovers ]] || fail "the hosts keep files: $leftovers"

# Interrupted (Ctrl-C) while host 3 is in the middle of its part: the other parts stay, nothing is
# left running on host 3, and the same command renders only the missing part.
host_program 3 stalls
farm_start resumed
wait_until 120 host_renders 3 || fail "host 3 never started its part"
wait_until 120 parts_done resumed 2 || fail "hosts 1 and 2 did not finish their parts"
kill -INT -- "-$farm_pid"
farm_wait resumed
[[ $farm_rc -eq 130 ]] || fail "an interrupted farm render did not end as Ctrl-C: status $farm_rc"
grep -q 'run the same command again' "$work/resumed.err" || fail "the interruption does not say how to go on"
wait_until 30 host_idle 3 || fail "host 3 still renders after the interrupt"
host_program 3 normal
farm_run resumed || fail "the resumed farm render (status $?)"
[[ $(grep -c 'done on' "$work/resumed.err") -eq 1 ]] || fail "the resumed render did more than the missing part: $(cat "$work/resumed.err")"
same_video "$work/reference.mp4" "$work/resumed.mp4"

# Host 2 goes down in the middle of its part: the part is rendered again on another host.
host_program 2 stalls
farm_start failover
wait_until 120 host_renders 2 || fail "host 2 never started its part"
ssh_host_stop 2
farm_wait failover
[[ $farm_rc -eq 0 ]] || fail "the farm did not get over a host going down"
grep -q "done on 127.0.0.1:$(port_of 2)" "$work/failover.err" && fail "a part is said to be done on the host that went down"
[[ $(grep -c 'done on' "$work/failover.err") -eq $parts ]] || fail "not every part was done: $(cat "$work/failover.err")"
same_video "$work/reference.mp4" "$work/failover.mp4"

# Host 3 runs another version and host 2 is down: both are named, one line each, and nothing starts.
host_program 3 old
farm_run versions && fail "a farm over hosts of another version went ahead"
grep -q "^halcyone-farm: host 127.0.0.1:$(port_of 3) runs halcyone 0.0.1 commit 0123456789ab, this machine halcyone " \
  "$work/versions.err" || fail "the host of another version is not named: $(cat "$work/versions.err")"
grep -q "^halcyone-farm: host 127.0.0.1:$(port_of 2) does not run halcyone --version" "$work/versions.err" ||
  fail "the host that is down is not named: $(cat "$work/versions.err")"
ls "$work/versions.mp4.farm"/part-* > /dev/null 2>&1 && fail "parts were rendered after a failed version check"

# A folder every host sees: the parts are written there, nothing is copied to the hosts.
host_program 3 normal
grep -v ":$(port_of 2)\$" "$hosts_loginfile" > "$work/up-hosts"
mkdir "$work/shared"
find "$hosts_dir"/h*/home | sort > "$work/homes.before"
loginfile=$work/up-hosts farm_run shared --shared "$work/shared" || fail "farm render into a shared folder (status $?)"
same_video "$work/reference.mp4" "$work/shared.mp4"
find "$hosts_dir"/h*/home | sort | cmp -s - "$work/homes.before" || fail "a shared render copied files to the hosts"
echo "parallel farm: all checks passed"
