#!/usr/bin/env bash
# Merges the shard files in DIR into the whole run's report.txt, battles.csv and progress.png, in DIR.
# Submit it to start once every shard of the array job JOB has succeeded:
#   sbatch --dependency=afterok:JOB packaging/slurm/merge.sbatch "$PWD/balance"
#SBATCH --job-name=lanekeep-merge
#SBATCH --cpus-per-task=1
#SBATCH --output=lanekeep-merge-%j.out
set -euo pipefail
dir=${1:?usage: merge.sbatch DIR (the --out DIR of the shards)}
exec "${LANEKEEP:-lanekeep}" simulate merge "$dir" --out "$dir"
