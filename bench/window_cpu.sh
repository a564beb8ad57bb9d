#!/usr/bin/env bash
# CPU use of the windowed game under Xvfb, in the options menu and during a game, with
# SDL's accelerated renderer (on Xvfb a software OpenGL) and with its software renderer, and
# the figures the game traces about itself (renderer, audio, first picture, memory).
#
#     bench/window_cpu.sh [path/to/durlo]      (default build/release/durlo)
#
# Each figure is the process's user + system time over 10 s of wall time, as a share of one
# core. The game runs with --mute (no audio device here) and in a temporary directory.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
durlo="$(readlink -f "${1:-$source_dir/build/release/durlo}")"
seconds=10
work="$(mktemp -d)"
trap 'kill "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

source "$source_dir/bench/xvfb.sh"
start_xvfb "$work"
cp "$source_dir/data/durlo.rec" "$work/"

# CPU seconds (all threads) of a process.
cpu_seconds() {
  awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$1/stat"
}
# Share of one core used by process $1 over the next $seconds seconds.
measure() {
  local before after
  before=$(cpu_seconds "$1")
  sleep "$seconds"
  after=$(cpu_seconds "$1")
  awk -v a="$before" -v b="$after" -v s="$seconds" 'BEGIN { printf "%.2f %%", 100 * (b - a) / s }'
}

# A game of option 1 that circles in a square of ten cells until the script closes it.
{
  echo "500 key Enter"
  t=3000
  while [ $t -lt 40000 ]; do
    for k in Up Right Down Left; do echo "$t key $k"; t=$((t + 1120)); done
  done
  echo "$t close"
} > "$work/circle.keys"

run() {
  local label="$1"; shift
  (cd "$work" && exec env "$@" DURLO_TRACE=1 "$durlo" --mute 2> "$work/trace.txt") &
  local pid=$!
  xdotool search --sync --onlyvisible --name '^DURLO$' >/dev/null
  sleep 1
  printf '%-34s menu %s' "$label" "$(measure $pid)"
  kill -TERM $pid; wait $pid || true
  { grep -E "renderer|first picture|resident" "$work/trace.txt" || true; } | sed "s/^durlo: /    /"
  (cd "$work" && exec env "$@" "$durlo" --mute --keys circle.keys) &
  pid=$!
  xdotool search --sync --onlyvisible --name '^DURLO$' >/dev/null
  sleep 4
  printf '%-34s game %s\n' "" "$(measure $pid)"
  kill -TERM $pid; wait $pid || true
}

run "default (detects software GL)"
run "SDL_RENDER_DRIVER=opengl" SDL_RENDER_DRIVER=opengl
run "SDL_RENDER_DRIVER=software" SDL_RENDER_DRIVER=software
run "  and SDL_FRAMEBUFFER_ACCELERATION=0" SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
