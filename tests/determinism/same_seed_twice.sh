#!/bin/sh
# One scenario played twice with the same seed, each on a fresh saved state,
# must print the same lines: the simulation is repeatable for a given seed.
# Usage: same_seed_twice.sh KERBSIDE SCENARIO SCRATCH_DIR
set -u
program=$1 script=$2 scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"
for run in 1 2; do
  if ! "$program" --headless --seed 7 --script "$script" --data-dir "$scratch/$run" --fresh \
      >"$scratch/out$run.txt" 2>"$scratch/err$run.txt"; then
    echo "run $run failed:"
    cat "$scratch/err$run.txt"
    exit 1
  fi
done
if [ ! -s "$scratch/out1.txt" ]; then
  echo "the scenario printed nothing"
  exit 1
fi
if ! diff "$scratch/out1.txt" "$scratch/out2.txt"; then
  echo "the two runs with one seed printed different lines"
  exit 1
fi
cat "$scratch/out1.txt"
