#!/usr/bin/env bash
# A one-node Slurm cluster on this machine (Debian's slurmctld, slurmd and munge, started with a
# throwaway configuration in a temporary folder and stopped after) runs a 4-shard array of 40
# players and the merge as a dependent job, with packaging/slurm's scripts; the merged report,
# battles.csv and progress.png must be those of the same run played here in one go. Exit 77 (skipped)
# with the reason where no cluster can be started.
set -euo pipefail
exe=${1:?usage: slurm_cluster.sh LANEKEEP SOURCE_DIR}
source_dir=${2:?usage: slurm_cluster.sh LANEKEEP SOURCE_DIR}
exe=$(realpath "$exe")
source_dir=$(realpath "$source_dir")
skip() {
  echo "skipped: $*"
  exit 77
}

[[ $(id -u) -eq 0 ]] || skip "the daemons need root to start (run as root, as CI does)"
packages=(slurmctld slurmd slurm-client munge)
missing=()
for p in "${packages[@]}"; do
  [[ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)" == "install ok installed" ]] || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"; } >/dev/null || skip "apt-get could not install ${missing[*]}"
fi

work=$(mktemp -d /tmp/lanekeep-slurm-XXXXXX)
chmod 755 "$work"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# munge: a key and a socket of its own, so that a munged of the machine is neither needed nor touched.
mkdir -p "$work/munge"
chmod 711 "$work/munge"
dd if=/dev/urandom of="$work/munge/key" bs=1024 count=1 status=none
chmod 400 "$work/munge/key"
munged --foreground --force --key-file="$work/munge/key" --socket="$work/munge/socket" \
  --pid-file="$work/munge/pid" --log-file="$work/munge/log" --seed-file="$work/munge/seed" >"$work/munge/out" 2>&1 &
pids+=($!)

# Ports of their own too, so that runs side by side do not meet.
port=$((20000 + RANDOM % 20000))
host=$(hostname -s)
mkdir -p "$work/state" "$work/spool" "$work/log"
export SLURM_CONF=$work/slurm.conf
cat >"$SLURM_CONF" <<CONF
ClusterName=lanekeep
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$port
SlurmdPort=$((port + 1))
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$work/munge/socket
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/log/slurmctld.log
SlurmdLogFile=$work/log/slurmd.log
ProctrackType=proctrack/pgid
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
ReturnToService=2
SlurmdParameters=config_overrides
NodeName=$host NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=main Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF

for _ in $(seq 50); do [[ -S "$work/munge/socket" ]] && break; sleep 0.1; done
[[ -S "$work/munge/socket" ]] || skip "munged did not start: $(tail -n 1 "$work/munge/log" 2>/dev/null)"
slurmctld -D -i -f "$SLURM_CONF" >"$work/log/slurmctld.out" 2>&1 &
pids+=($!)
slurmd -D -f "$SLURM_CONF" -N "$host" >"$work/log/slurmd.out" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [[ "$(sinfo -h -N -o %t 2>/dev/null)" == idle* ]] && break
  sleep 0.2
done
[[ "$(sinfo -h -N -o %t 2>/dev/null)" == idle* ]] ||
  skip "the node did not come up: $(tail -n 2 "$work/log/slurmctld.log" "$work/log/slurmd.log" 2>/dev/null | tr '\n' ' ')"

run=(--ages 1 --players 40 --seed 1)
cd "$work"
"$exe" simulate "${run[@]}" --out "$work/local" >"$work/local.out"

start=$(date +%s.%N)
export LANEKEEP=$exe
# A task asks for no more processors than the node has: on a two-core machine (CI's may be) a task of
# three would wait for ever. The shards' report does not depend on it.
cpus=$(($(nproc) < 3 ? $(nproc) : 3))
job=$(sbatch --parsable --array=1-4 --cpus-per-task="$cpus" "$source_dir/packaging/slurm/simulate.sbatch" \
  "${run[@]}" --out "$work/cluster")
status=0
timeout 600 sbatch --wait --dependency="afterok:$job" "$source_dir/packaging/slurm/merge.sbatch" \
  "$work/cluster" >/dev/null || status=$?
seconds=$(echo "$(date +%s.%N) - $start" | bc)
if ((status)); then
  echo "the cluster's run failed (exit $status); its jobs said:" >&2
  tail -n 3 "$work"/lanekeep-*.out >&2 || true
  exit 1
fi
for f in report.txt battles.csv progress.png; do
  cmp "$work/local/$f" "$work/cluster/$f" || { echo "the cluster's $f differs from the local run's" >&2; exit 1; }
done
ls "$work/cluster"/shard-*-of-4.json >/dev/null
printf "the one-node cluster played 40 players in 4 shards and merged them in %.0f s; the same report\n" \
  "$seconds"
