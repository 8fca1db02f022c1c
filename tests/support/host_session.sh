#!/usr/bin/env bash
# The ForceCommand of a test host's sshd (ssh_hosts.sh): runs the command the client asked for as
# sshd would, but in the host's own home folder, with the host's program folder first on PATH, and
# pinned to the host's cores when it has some (with as many llvmpipe threads), with the variables
# of HOST_DIR/env. Usage: host_session.sh HOST_DIR [CPU_LIST]
set -u
host=$1
cpus=${2:-}
# sshd made this shell a session leader: its id names every process the session starts.
echo $$ >> "$host/sessions"
export HOME=$host/home PATH=$host/bin:$PATH
source "$host/env"
cd "$HOME" || exit 1
command=(bash -c "${SSH_ORIGINAL_COMMAND:-exec bash -l}")
if [[ -n $cpus ]]; then
  # A machine of that many cores: Mesa's llvmpipe would start one rasteriser thread a core there.
  LP_NUM_THREADS=$(taskset -c "$cpus" nproc)
  export LP_NUM_THREADS
  command=(taskset -c "$cpus" "${command[@]}")
fi
exec "${command[@]}"
