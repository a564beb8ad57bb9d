#!/usr/bin/env bash
# The window's CPU beside its floor, under an X server of its own (Xvfb): a game of option 1
# steered round the 2 × 2 square, and the options menu waiting for a key, each with SDL's
# audio device and muted, against bench/durlo_limit_window showing the same window with only
# a game's changes (a picture a tick) or only a clock's (a digit each second). Each run is
# measured over SECONDS of wall time by `perf stat` (task-clock of every thread), once the
# game (4 s after the start) or the menu (2 s) is under way; ROUNDS rounds, the six runs of
# each in a shuffled order, so that the machine's load falls alike on all.
#
#     bench/window_cpu.sh [ROUNDS [SECONDS]]      (default 3 rounds of 10 s)
#
# The programs are build/release's (DURLO and LIMIT in the environment name others). Prints
# one line a run and, at the end, one a figure, the medians over the rounds:
#   figure=game_audio cpu_pct=… wakeups=… limit_pct=… ratio=…     (ratio: median of the rounds')
# with the figures game_audio, game_muted, menu_audio, menu_muted. The audio device is the
# one SDL_AUDIODRIVER names (scripts/bench.sh: dummy), the renderer the window's own choice
# (on Xvfb, the window's pixels scaled on the processor, as the floor's). With BEFORE naming
# another build's program, its four runs go into the same rounds (figures …_before), for a
# change's before and after side by side.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
durlo="$(readlink -f "${DURLO:-$source_dir/build/release/durlo}")"
limit="$(readlink -f "${LIMIT:-$source_dir/build/release/bench/durlo_limit_window}")"
square="$(dirname "$limit")/durlo_square_keys"
rounds=${1:-3}
seconds=${2:-10}
work="$(mktemp -d)"
pid=""
xvfb_pid=""
trap 'kill "$pid" 2>/dev/null || true; kill "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

if [ -z "${DISPLAY:-}" ]; then
  source "$source_dir/bench/xvfb.sh"
  start_xvfb "$work"
fi
cp "$source_dir/data/durlo.rec" "$work/"
"$square" 300 >"$work/game.keys"
echo "60000 close" >"$work/menu.keys"

# One run: starts what `kind` names under `perf stat` (the CPU time and context switches of
# every thread, those that come and go included, second by second), lets it settle, and
# prints "cpu_pct wakeups_per_second" over the next $seconds seconds.
measure() {
  local kind=$1 settle=4 program=$durlo
  [[ $kind == *_before ]] && program=$BEFORE
  local run=()
  case $kind in
    game_audio*) run=("$program" --keys game.keys) ;;
    game_muted*) run=("$program" --mute --keys game.keys) ;;
    game_limit) run=("$limit" game) ;;
    menu_audio*) settle=2; run=("$program" --keys menu.keys) ;;
    menu_muted*) settle=2; run=("$program" --mute --keys menu.keys) ;;
    menu_limit) settle=2; run=("$limit" clock) ;;
  esac
  (cd "$work" && exec perf stat -x, -I 1000 -e task-clock,context-switches -o "$work/stat.txt" \
    -- "${run[@]}" 2>/dev/null) &
  pid=$!
  sleep $((settle + seconds + 1))
  pkill -TERM -P "$pid" 2>/dev/null || true  # the program perf started
  wait "$pid" 2>/dev/null || true
  pid=""
  awk -F, -v from="$settle" -v to="$((settle + seconds))" -v s="$seconds" '
    $1 + 0 > from + 0.5 && $1 + 0 <= to + 0.5 {
      if ($4 == "task-clock") ms += $2; else if ($4 == "context-switches") n += $2
    }
    END { printf "%.4f %.1f\n", ms / s / 10, n / s }' "$work/stat.txt"
}

figures=(game_audio game_muted menu_audio menu_muted)
[ -n "${BEFORE:-}" ] && figures+=(game_audio_before game_muted_before menu_audio_before menu_muted_before)
kinds=("${figures[@]}" game_limit menu_limit)
declare -A cpu=() wake=()
for ((r = 1; r <= rounds; ++r)); do
  for kind in $(printf '%s\n' "${kinds[@]}" | shuf); do
    read -r c w < <(measure "$kind")
    echo "round=$r run=$kind cpu_pct=$c wakeups=$w"
    cpu[$kind]+="$c "
    wake[$kind]+="$w "
  done
done

median() { tr ' ' '\n' | awk 'NF' | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for figure in "${figures[@]}"; do
  floor=${figure%%_*}_limit
  ratios=$(paste -d' ' <(tr ' ' '\n' <<<"${cpu[$figure]}" | awk 'NF') \
    <(tr ' ' '\n' <<<"${cpu[$floor]}" | awk 'NF') | awk '{ printf "%.3f ", ($2 > 0) ? $1 / $2 : 0 }')
  printf 'figure=%s cpu_pct=%.4f wakeups=%.1f limit_pct=%.4f limit_wakeups=%.1f ratio=%.2f\n' \
    "$figure" "$(median <<<"${cpu[$figure]}")" "$(median <<<"${wake[$figure]}")" \
    "$(median <<<"${cpu[$floor]}")" "$(median <<<"${wake[$floor]}")" "$(median <<<"$ratios")"
done
