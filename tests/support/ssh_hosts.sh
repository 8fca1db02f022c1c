# Sourced by the farm tests and the farm benchmark: "hosts" that are sshd servers on 127.0.0.1, each
# with its own port, host key, configuration and home folder, logged into with this test's own key.
# Every session of a host runs through host_session.sh, which gives it the host's home folder and
# program folder (first on PATH) and, when asked, pins it to some cores, so that hosts on one machine
# look like machines of their own. Everything lives under $hosts_dir; stop_ssh_hosts stops every
# sshd and every session they started, by pid.
#
#   start_ssh_hosts DIR N [CPUS...]   N hosts; host i gets CPUS[i] (a taskset list) when given
#   ssh_host_stop I                   host I goes down: its sshd and every session on it are killed
#   stop_ssh_hosts                    all of them (for the EXIT trap)
# After start: $hosts_ssh is the ssh command for parallel's --ssh, $hosts_loginfile an sshloginfile
# naming every host, $hosts_dir/hI/bin the host's program folder, $hosts_dir/hI/home its home.

hosts_dir=""
hosts_count=0
hosts_support=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# free_tcp_port: a port free now on 127.0.0.1 (the kernel's choice for a socket bound to port 0; perl
# is there wherever GNU parallel is).
free_tcp_port() {
  perl -MIO::Socket::INET -e 'print IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => 0, Proto => "tcp")->sockport, "\n"'
}

start_ssh_hosts() {
  hosts_dir=$1
  hosts_count=$2
  shift 2
  local sshd=/usr/sbin/sshd i port cpus
  [[ -x $sshd ]] || { echo "no $sshd (scripts/install-deps --tests installs openssh-server)" >&2; return 77; }
  # sshd wants its privilege-separation folder; the package's service would make it.
  if [[ $(id -u) -eq 0 ]]; then mkdir -p /run/sshd; fi
  mkdir -p "$hosts_dir"
  ssh-keygen -q -t ed25519 -N '' -f "$hosts_dir/client_key" -C farm-test
  : > "$hosts_dir/known_hosts"
  : > "$hosts_dir/sshloginfile"
  for ((i = 1; i <= hosts_count; i++)); do
    local h=$hosts_dir/h$i
    cpus=${1:-}
    [[ $# -gt 0 ]] && shift
    mkdir -p "$h/home" "$h/bin"
    ssh-keygen -q -t ed25519 -N '' -f "$h/host_key" -C "h$i"
    port=$(free_tcp_port)
    echo "$port" > "$h/port"
    cat > "$h/sshd_config" <<CONF
ListenAddress 127.0.0.1
Port $port
HostKey $h/host_key
PidFile $h/sshd.pid
AuthorizedKeysFile $hosts_dir/client_key.pub
StrictModes no
UsePAM no
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
MaxStartups 100
MaxSessions 100
LogLevel ERROR
ForceCommand $hosts_support/host_session.sh $h $cpus
CONF
    # sshd passes no environment on: the sanitizers' settings of this test reach the host's sessions
    # through a file of its own (a machine's login would give it its own).
    local name
    : > "$h/env"
    for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
      [[ -z ${!name:-} ]] || printf 'export %s=%q\n' "$name" "${!name}" >> "$h/env"
    done
    echo "[127.0.0.1]:$port $(cut -d' ' -f1,2 "$h/host_key.pub")" >> "$hosts_dir/known_hosts"
    echo "127.0.0.1:$port" >> "$hosts_dir/sshloginfile"
    # Its own process group, so that the listener and nothing else is what stop kills first.
    setsid "$sshd" -D -e -f "$h/sshd_config" 2> "$h/sshd.log" &
    echo $! > "$h/sshd.pid.started"
  done
  cat > "$hosts_dir/ssh_config" <<CONF
Host *
  IdentityFile $hosts_dir/client_key
  IdentitiesOnly yes
  UserKnownHostsFile $hosts_dir/known_hosts
  StrictHostKeyChecking yes
  BatchMode yes
  ConnectTimeout 20
  LogLevel ERROR
CONF
  hosts_ssh="ssh -F $hosts_dir/ssh_config"
  hosts_loginfile=$hosts_dir/sshloginfile
  # Up when each answers a login.
  for ((i = 1; i <= hosts_count; i++)); do
    local deadline=$((SECONDS + 30))
    until ssh -F "$hosts_dir/ssh_config" -p "$(cat "$hosts_dir/h$i/port")" 127.0.0.1 true 2>/dev/null; do
      if ((SECONDS >= deadline)); then
        echo "host $i did not come up:" >&2
        cat "$hosts_dir/h$i/sshd.log" >&2
        return 1
      fi
      sleep 0.2
    done
  done
}

# kill_host_sessions I: every process in the sessions host I's sshd started (host_session.sh
# records each session's id; the programs below it may form process groups of their own but stay
# in the session).
kill_host_sessions() {
  local h=$hosts_dir/h$1 sid pids
  [[ -f $h/sessions ]] || return 0
  while read -r sid; do
    pids=$(ps -o pid= -s "$sid" 2>/dev/null || true)
    [[ -n $pids ]] && kill -KILL $pids 2>/dev/null || true
  done < "$h/sessions"
}

ssh_host_stop() {
  local h=$hosts_dir/h$1 pid child
  pid=$(cat "$h/sshd.pid.started" 2>/dev/null || true)
  if [[ -n $pid ]]; then
    # The listener and the per-connection sshd processes it forked (they start sessions of their own).
    for child in $(ps -o pid= --ppid "$pid" 2>/dev/null || true); do kill -KILL "$child" 2>/dev/null || true; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -f "$h/sshd.pid.started"
  fi
  kill_host_sessions "$1"
}

stop_ssh_hosts() {
  local i
  for ((i = 1; i <= hosts_count; i++)); do ssh_host_stop "$i"; done
  hosts_count=0
}
