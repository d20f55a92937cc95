#!/usr/bin/env bash
# One shard of a balance run, as a task of a job array: task K of an array of M plays the K-th of M
# shares of the players and writes DIR/shard-K-of-M.json. The merge job (merge.sbatch) makes the
# report from them. Submit it with the options of `lanekeep simulate` (--out DIR is needed):
#   sbatch --parsable --array=1-100 packaging/slurm/simulate.sbatch --players 10000 --out "$PWD/balance"
# LANEKEEP names the program when it is not `lanekeep` on the PATH of the compute nodes.
#SBATCH --job-name=lanekeep-simulate
#SBATCH --cpus-per-task=4
#SBATCH --output=lanekeep-simulate-%A_%a.out
set -euo pipefail
if [[ -z "${SLURM_ARRAY_TASK_ID:-}" ]]; then
  echo "simulate.sbatch: submit it as a job array (sbatch --array=1-M ...)" >&2
  exit 2
fi
# The shard number comes from the task's place in the array: a gap or a step would lose players.
count=$SLURM_ARRAY_TASK_COUNT
if ((SLURM_ARRAY_TASK_MAX - SLURM_ARRAY_TASK_MIN + 1 != count)); then
  echo "simulate.sbatch: the array must be a range without gaps (--array=1-$count)" >&2
  exit 2
fi
shard=$((SLURM_ARRAY_TASK_ID - SLURM_ARRAY_TASK_MIN + 1))
exec "${LANEKEEP:-lanekeep}" simulate "$@" --shard "$shard/$count" --jobs "${SLURM_CPUS_PER_TASK:-1}"
