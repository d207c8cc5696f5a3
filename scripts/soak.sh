#!/usr/bin/env bash
# A bounded soak: one headless run of the sanitizer build loops LOOPS times through
# menu -> career level 1 driven by the autopilot -> next level -> restart -> home,
# printing the resident memory after every loop. It fails on any error of the run
# (a sanitizer report aborts it) or when memory keeps growing: the last loop may be
# at most GROWTH_MB above the second (the first loop warms caches and pools up).
# Usage: scripts/soak.sh [LOOPS] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
loops=${1:-3}
build=${2:-build/asan}
growth_mb=${GROWTH_MB:-40}
out="$build/soak"
rm -rf "$out"
mkdir -p "$out"
script="$out/soak.scn"

{
  echo "# Written by scripts/soak.sh: $loops loops."
  echo "device memory 4096"
  for ((i = 1; i <= loops; ++i)); do
    cat <<'LOOP'
load MainMenu
frames 2
click Canvas/LandingPanel/Play
wait-until active Canvas/ModeSelectionPanel/Cards/Career/Play timeout 10
click Canvas/ModeSelectionPanel/Cards/Career/Play
wait-until active Canvas/BusSelectionPanel/Select timeout 5
click Canvas/BusSelectionPanel/Select
click Canvas/CareerLevels/List/Content/Level1
wait-until scene CareerMode timeout 120
wait-until active Canvas/InstructionPanel timeout 120
click Canvas/InstructionPanel/Skip
autopilot Stops/PickUpTrigger timeout 240
wait-until active Stops/DropOffTrigger timeout 180
autopilot Stops/DropOffTrigger timeout 240
wait-until active Canvas/LevelClearPanel timeout 180
click Canvas/LevelClearPanel/Next
wait-until inactive Canvas/LevelClearPanel timeout 60
wait-until active Canvas/InstructionPanel timeout 120
click Canvas/InstructionPanel/Skip
click Canvas/GamePlayPanel/Pause
click Canvas/PausePanel/Restart
wait-until active Canvas/InstructionPanel timeout 120
click Canvas/InstructionPanel/Skip
click Canvas/GamePlayPanel/Pause
click Canvas/PausePanel/Home
wait-until scene MainMenu timeout 120
print memory
LOOP
  done
} >"$script"

# A small quarantine, so what the sanitizer holds back does not read as growth.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=16
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
log="$out/soak.log"
if ! "$build/kerbside" --headless --script "$script" --data-dir "$out/saves" --fresh \
  >"$out/soak.out" 2>"$log"; then
  tail -30 "$log"
  tail -5 "$out/soak.out"
  echo "soak: the run failed" >&2
  exit 1
fi
mapfile -t rss < <(sed -n 's/.*"residentMB":\([0-9.]*\).*/\1/p' "$out/soak.out")
[ ${#rss[@]} -eq "$loops" ] || { echo "soak: $loops loops, ${#rss[@]} memory lines" >&2; exit 1; }
echo "soak: resident MB per loop: ${rss[*]}"
if [ "$loops" -ge 2 ]; then
  awk -v a="${rss[1]}" -v b="${rss[$((loops - 1))]}" -v g="$growth_mb" 'BEGIN {
    if (b - a > g) { printf "soak: memory grew %.1f MB from loop 2 to the last\n", b - a; exit 1 }
  }' >&2
fi
echo "soak ok: $loops loops"
