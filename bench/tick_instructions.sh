#!/usr/bin/env bash
# The machine instructions of one tick of option 1, counted by callgrind: two headless runs of
# the program, the same up to the length of their game (the menu, Enter, the snake steered
# round a 2 × 2 square of cells for SHORT and for LONG ticks, then the window closed), and the
# difference of their totals divided by the difference of their ticks. Start-up, the menu and
# the close cancel out, so the figure is what a tick costs in a long game.
#   bench/tick_instructions.sh DURLO [SHORT LONG]   prints: instructions_per_tick=N ...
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
instructions() {
  "$square_keys" "$1" >"$work/run.keys"
  (cd "$work" && valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
    "$durlo" --headless --keys run.keys --clock 13:05:07 --date 03-05-1987 \
    --sound-log sound.log >/dev/null 2>&1)
  if ! awk -v first="$first_tick_units" '$1 > first { late = 1 } END { exit late }' \
    "$work/sound.log"; then
    echo "tick_instructions: the game of $1 ticks did not last (a sound after its start)" >&2
    exit 1
  fi
  sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$work/callgrind.out"
}

a=$(instructions "$short")
b=$(instructions "$long")
echo "instructions_per_tick=$(((b - a) / (long - short))) short_ticks=$short short_total=$a" \
  "long_ticks=$long long_total=$b"
