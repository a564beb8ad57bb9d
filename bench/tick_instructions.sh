#!/usr/bin/env bash
# The machine instructions of one tick of option 1, counted by callgrind: two headless runs of
# the program, the same up to the length of their game (the menu, Enter, the snake steered
# round a 2 × 2 square of cells for SHORT and for LONG ticks, then the window closed), and the
# difference of their totals divided by the difference of their ticks. Start-up, the menu and
# the close cancel out, so the figure is what a tick costs in a long game. Three counts of each
# run: the whole run (with the reading and scheduling of the key script's lines, one a tick),
# inside game::runTick alone, and inside the running of the timed events alone, which in a
# headless run are only the key script's: its key taken from the queue and handed to the
# keyboard in the tick's pause, one a tick here (the snake turns on every tick), where a
# player's tick mostly has none.
#   bench/tick_instructions.sh DURLO [SHORT LONG]
#   prints: instructions_per_tick=N run_tick=N script_keys=N ...
set -euo pipefail
durlo="$(realpath "$1")"
short="${2:-200}"
long="${3:-1200}"
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$source_dir/data/durlo.rec" "$work/"

# The game: the snake steered round its square for a number of ticks, by a key script that the
# benchmarks' own generator (built beside the program) writes.
square_keys="$(dirname "$durlo")/bench/durlo_square_keys"
first_tick_units=$("$square_keys" 0 | sed -n 's/^# first tick at sound unit //p')

# Total instructions of one run of $1 ticks. A snake that met something (its sound comes
# after the start tune) would make the run shorter than its ticks: that fails the count.
# With $2, only inside the functions it names (callgrind's --toggle-collect).
instructions() {
  "$square_keys" "$1" >"$work/run.keys"
  (cd "$work" && valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
    ${2:+--toggle-collect="$2"} \
    "$durlo" --headless --keys run.keys --clock 13:05:07 --date 03-05-1987 \
    --sound-log sound.log >/dev/null 2>&1)
  if ! awk -v first="$first_tick_units" '$1 > first { late = 1 } END { exit late }' \
    "$work/sound.log"; then
    echo "tick_instructions: the game of $1 ticks did not last (a sound after its start)" >&2
    exit 1
  fi
  sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$work/callgrind.out"
}

per_tick() {
  local a b
  a=$(instructions "$short" "${1:-}")
  b=$(instructions "$long" "${1:-}")
  echo $(((b - a) / (long - short)))
}
echo "instructions_per_tick=$(per_tick) run_tick=$(per_tick 'game::runTick*')" \
  "script_keys=$(per_tick 'hosts::EventQueue::runDue*')" \
  "short_ticks=$short long_ticks=$long"
