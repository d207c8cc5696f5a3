#!/bin/sh
# One scenario played twice with the same seed, each on a fresh saved state,
# must print the same lines: the simulation is repeatable for a given seed.
# The printed lines are kept in SCRATCH_DIR; the saved states (made sounds and all) live in a
# temporary folder, removed at the end.
# Usage: same_seed_twice.sh KERBSIDE SCENARIO SCRATCH_DIR
set -u
program=$1 script=$2 scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"
saves=$(mktemp -d "${TMPDIR:-/tmp}/kerbside-determinism-XXXXXX") || exit 1
trap 'rm -rf "$saves"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
for run in 1 2; do
  if ! "$program" --headless --seed 7 --script "$script" --data-dir "$saves/$run" --fresh \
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
