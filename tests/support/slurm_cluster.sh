# Sourced by the farm tests: a Slurm cluster on this machine, under one folder: slurmctld and two
# slurmd (n1, n2) on 127.0.0.1, authentication off (auth/none, cred/none), ports chosen free.
# Every daemon runs in the foreground of a process group of its own and is stopped by its pid.
#
#   start_slurm_cluster DIR   exports SLURM_CONF for sbatch, squeue and scontrol
#   stop_slurm_cluster        cancels what is left, then stops every daemon (for the EXIT trap)

slurm_dir=""
slurm_pids=()

# free_port_pair: a port P such that P and P + 1 are both free (the nodes' ports are a range).
free_port_pair() {
  perl -MIO::Socket::INET -e '
    for (1 .. 100) {
      my $a = IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => 0, Proto => "tcp") or next;
      my $b = IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => $a->sockport + 1, Proto => "tcp") or next;
      print $a->sockport, "\n";
      exit 0;
    }
    exit 1'
}

start_slurm_cluster() {
  slurm_dir=$1
  local daemon
  for daemon in slurmctld slurmd; do
    [[ -x /usr/sbin/$daemon ]] || { echo "no /usr/sbin/$daemon (scripts/install-deps --tests installs it)" >&2; return 77; }
  done
  command -v sbatch > /dev/null || { echo "no sbatch (slurm-client)" >&2; return 77; }
  mkdir -p "$slurm_dir/state" "$slurm_dir/spool"
  local name ctld_port node_port cpus=2
  name=$(hostname -s)
  ctld_port=$(free_port_pair)
  node_port=$(free_port_pair)
  cat > "$slurm_dir/slurm.conf" <<CONF
ClusterName=farmtest
SlurmctldHost=$name(127.0.0.1)
SlurmctldPort=$ctld_port
AuthType=auth/none
CredType=cred/none
SlurmUser=$(id -un)
SlurmdUser=$(id -un)
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
AccountingStorageType=accounting_storage/none
JobAcctGatherType=jobacct_gather/none
MpiDefault=none
ReturnToService=2
StateSaveLocation=$slurm_dir/state
SlurmdSpoolDir=$slurm_dir/spool/%n
SlurmctldPidFile=$slurm_dir/slurmctld.pid
SlurmdPidFile=$slurm_dir/slurmd-%n.pid
SlurmctldLogFile=$slurm_dir/slurmctld.log
SlurmdLogFile=$slurm_dir/slurmd-%n.log
SlurmctldDebug=info
SlurmdDebug=info
NodeName=n[1-2] NodeHostname=$name NodeAddr=127.0.0.1 Port=$node_port-$((node_port + 1)) CPUs=$cpus State=UNKNOWN
PartitionName=farm Nodes=n[1-2] Default=YES MaxTime=INFINITE State=UP
CONF
  export SLURM_CONF=$slurm_dir/slurm.conf
  setsid /usr/sbin/slurmctld -D -i -f "$SLURM_CONF" > "$slurm_dir/slurmctld.out" 2>&1 &
  slurm_pids+=($!)
  local node
  for node in n1 n2; do
    setsid /usr/sbin/slurmd -D -N "$node" -f "$SLURM_CONF" > "$slurm_dir/slurmd-$node.out" 2>&1 &
    slurm_pids+=($!)
  done
  # Up when both nodes are idle.
  local deadline=$((SECONDS + 60))
  until [[ $(sinfo -h -N -o '%N %t' 2>/dev/null | grep -c ' idle$') -eq 2 ]]; do
    if ((SECONDS >= deadline)); then
      echo "the Slurm cluster did not come up:" >&2
      sinfo -N >&2 || true
      tail -n 20 "$slurm_dir"/*.log >&2 || true
      return 1
    fi
    sleep 0.2
  done
}

# slurm_steps: the job steps still running (slurmstepd, which each slurmd forks for a job).
slurm_steps() {
  local pid
  for pid in "${slurm_pids[@]:1}"; do ps -o pid= --ppid "$pid" 2>/dev/null || true; done
}

stop_slurm_cluster() {
  [[ ${#slurm_pids[@]} -gt 0 ]] || return 0
  local jobs pid step sid
  jobs=$(squeue -h -o %A 2>/dev/null || true)
  [[ -z $jobs ]] || scancel --full $jobs 2>/dev/null || true
  local deadline=$((SECONDS + 20))
  while [[ -n $(slurm_steps) ]] && ((SECONDS < deadline)); do sleep 0.1; done
  # A step that would not end: it and its job's session (slurmstepd starts the job in one of its own).
  for step in $(slurm_steps); do
    for sid in $(ps -o sid= --ppid "$step" 2>/dev/null || true); do
      kill -KILL $(ps -o pid= -s "$sid" 2>/dev/null || true) 2>/dev/null || true
    done
    kill -KILL "$step" 2>/dev/null || true
  done
  for pid in "${slurm_pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${slurm_pids[@]}"; do
    deadline=$((SECONDS + 20))
    while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  slurm_pids=()
}
