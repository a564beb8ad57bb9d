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

# Enter at 500 ms; the first tick comes when the start tune lets go (1158 sound units after
# its first note, which waits for the sound player's next step); then one key half a tick
# ahead of each tick, turning left each time, and the close after the last tick.
timing='hz = 1193182; unit = 2048; tick = (27 * 40 + 1701) * 48
  enter = int((500 * hz + 500) / 1000); enter = int((enter + 11931) / 11932) * 11932
  first = int((enter + unit - 1) / unit) * unit + 1158 * unit'
keys() {
  awk -v ticks="$1" "BEGIN { $timing"'
    split("Down Right Up Left", keys, " ")
    print "500 key Enter"
    for (k = 0; k < ticks; ++k) printf "%d key %s\n", (first + k * tick - tick / 2) * 1000 / hz, keys[k % 4 + 1]
    printf "%d close\n", (first + ticks * tick - tick / 2) * 1000 / hz
  }'
}
first_tick_units=$(awk "BEGIN { $timing; print first / unit }")

# Total instructions of one run of $1 ticks. A snake that met something (its sound comes
# after the start tune) would make the run shorter than its ticks: that fails the count.
instructions() {
  keys "$1" >"$work/run.keys"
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
