#!/usr/bin/env bash
# Runs every benchmark of the game on this machine with the release build and prints one
# table: figure, value, target. The figures:
#   - the cost of the hot operations and of whole headless runs (bench/durlo_bench, Google
#     Benchmark), and how an option-5 tick grows with the score;
#   - the machine instructions of one tick inside runTick, counted by callgrind, the key
#     script's share apart (bench/tick_instructions.sh);
#   - the pace of options 1 and 3 on the window's real clock (bench/durlo_pacing);
#   - the game in a window under Xvfb: time to the first picture beside a bare SDL2 window
#     and a bare Xlib window, CPU and thread wake-ups in a game and while the menu waits (with
#     SDL's dummy audio device, as there is no sound card here, and muted), each beside a bare
#     SDL2 window showing only the same changes, measured in the same rounds
#     (bench/window_cpu.sh); menu key to picture through XTest at random moments and just
#     after the clock's change,
#     resident memory, and the onset of every tone, in a game and in six games between
#     which the speaker sleeps and wakes.
#   - the web page in Debian's Chromium: its download gzipped, a whole option-2 game flat out
#     against native (again in its tab, in a new tab, in a new tab after a visit), loading to
#     the title, Chromium's CPU at the menu and in a game that sounds, beside a bare canvas
#     and a bare running audio context (bench/web/web_page.mjs), touch to picture on a phone against a key press
#     (bench/web/touch_to_picture.mjs), and its quality as Lighthouse reads it
#     (bench/web/lighthouse).
# The whole run takes about fifteen minutes. The figures of the window need Xvfb, those of the
# page Emscripten, Chromium and the page's test driver; without them they are left out.
#   scripts/bench.sh [--quick]      --quick: shorter Google Benchmark runs
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
cd "$source_dir"
min_time=0.5
case "${1:-}" in
  "") ;;
  --quick) min_time=0.05 ;;
  -h | --help) sed -n '2,23s/^# \{0,1\}//p' "$0"; exit 0 ;;
  *) echo "bench: unknown argument '$1' (usage: scripts/bench.sh [--quick])" >&2; exit 2 ;;
esac
[ $# -le 1 ] || { echo "bench: one argument at most (usage: scripts/bench.sh [--quick])" >&2; exit 2; }
scripts/setup.sh
scripts/configure.sh release -DDURLO_BUILD_TESTS=ON -DDURLO_BUILD_BENCH=ON
cmake --build --preset release --target durlo durlo_bench durlo_pacing durlo_square_keys \
  durlo_bare_window durlo_bare_xlib durlo_limit_window durlo_key_to_picture >/dev/null
build="$source_dir/build/release"

work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
table="$work/table"
: >"$table"

# One row: figure, value, target; `met` is 1, 0, or empty when the figure has no target.
row() {
  local verdict=""
  [ "${4:-}" = 1 ] && verdict="ok"
  [ "${4:-}" = 0 ] && verdict="MISSED"
  printf '%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$verdict" >>"$table"
}

# ----------------------------------------------------------------------------------------
# Google Benchmark: the hot operations, ticks, whole runs, the score's growth in option 5.
echo "bench: durlo_bench (Google Benchmark)" >&2
"$build/bench/durlo_bench" --benchmark_min_time="$min_time" --benchmark_format=json \
  >"$work/bench.json" 2>/dev/null
python3 - "$work/bench.json" >>"$table" <<'EOF'
import json, sys
benchmarks = json.load(open(sys.argv[1]))["benchmarks"]
# Each option's tick pause in seconds, as the benchmark of its tick reports it in timer periods.
pause = {int(b["name"].split(":")[1]): b["pause_periods"] / 1193182
         for b in benchmarks if b["name"].startswith("oneTick/option:")}
unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
def seconds(b): return b["real_time"] * unit[b["time_unit"]]
def show(s):
    if s >= 1: return f"{s:.2f} s"
    return f"{s * 1e9:.0f} ns" if s < 1e-6 else f"{s * 1e6:.2f} µs" if s < 1e-3 else f"{s * 1e3:.2f} ms"
def row(figure, value, target="—", met=None):
    verdict = "" if met is None else ("ok" if met else "MISSED")
    print(f"{figure}\t{value}\t{target}\t{verdict}")
for b in benchmarks:
    name, s = b["name"], seconds(b)
    if b.get("error_occurred"):
        row(name, "failed: " + b.get("error_message", ""), "—", False)
    elif name.startswith("putSprite/"):
        row("putSprite, " + name.split("/")[1].replace("_", " "), show(s))
    elif name == "printText":
        row("printText of 40 characters", show(s))
    elif name == "showClock":
        row("showClock", show(s))
    elif name.startswith("oneTick/option:"):
        o = int(name.split(":")[1])
        row(f"one tick of option {o} (work, without its pause)", show(s),
            f"< 1 % of its {pause[o] * 1e3:.1f} ms pause", s < 0.01 * pause[o])
    elif name == "wholeOptionTwoGame":
        row("whole option-2 game headless (2,511 ticks, 281 s of play)", show(s), "< 1 s", s < 1)
    elif name == "wholeScriptedRun":
        p = b["program_s"]
        row(f"whole scripted run headless ({p:.0f} s of program time)", show(s),
            "< 1 % of its program time", s < 0.01 * p)
    elif name.startswith("optionFiveTick/score:"):
        score = name.split(":")[1]
        d = b["decision_us"] * 1e-6
        row(f"option-5 tick at score {score}: mean / with a placement decision",
            f"{show(s)} / {show(d)} ({100 * d / pause[5]:.2f} % of the pause)",
            "placement < 10 % of the pause", d < 0.1 * pause[5])
    elif name.startswith("longOptionFiveGame"):
        row("whole option-5 game of 200,000 ticks headless, score 0 to 32,767", show(s))
EOF

# ----------------------------------------------------------------------------------------
# Whole headless processes from their start to their exit: a headless run loads neither SDL
# nor the display libraries (only a window run loads the window host).
echo "bench: whole headless processes" >&2
mkdir -p "$work/process"
cp "$source_dir/data/durlo.rec" "$work/process/"
"$build/bench/durlo_square_keys" 2511 2 >"$work/process/game.keys"
process_figure() {  # process_figure FIGURE TARGET_MS ARGUMENT…
  local figure="$1" target="$2" timed median min
  shift 2
  if timed=$(python3 "$source_dir/bench/process_time.py" 41 "$work/process" "$build/durlo" "$@"); then
    median=$(sed -n 's/.*median_ms=\([0-9.]*\).*/\1/p' <<<"$timed")
    min=$(sed -n 's/.*min_ms=\([0-9.]*\).*/\1/p' <<<"$timed")
    row "$figure" "$median ms (fastest $min ms)" "< $target ms" \
      "$(awk -v m="$median" -v t="$target" 'BEGIN { print (m < t) ? 1 : 0 }')"
  else
    row "$figure" "failed" "< $target ms" 0
  fi
}
process_figure "headless: durlo --version, start to exit (median of 41)" 3 --version
process_figure "headless: a whole option-2 game (2,511 ticks), start to exit (median of 41)" 6 \
  --headless --keys game.keys --clock 13:05:07 --date 03-05-1987

# ----------------------------------------------------------------------------------------
# The machine instructions of one tick (callgrind, two headless runs of 200 and 1,200 ticks).
echo "bench: instructions of a tick (callgrind)" >&2
tick_figure="one tick of option 1 inside runTick, instructions (callgrind, runs of 200 and 1,200 ticks)"
if counted=$(bench/tick_instructions.sh "$build/durlo" 200 1200); then
  declare -A t=()
  for kv in $counted; do t[${kv%%=*}]=${kv#*=}; done
  own=$((t[run_tick] - t[script_keys]))
  row "$tick_figure" \
    "$own without the key script's key, ${t[run_tick]} with it (its share ${t[script_keys]}: the queued event and the keyboard); a whole scripted run ${t[instructions_per_tick]} a tick, its lines read and scheduled" \
    "< 1,500 (limit: what a tick changes, a few sprites and at most one clock digit)" "$((own < 1500 ? 1 : 0))"
  unset t
else
  row "$tick_figure" "failed" "< 1,500" 0
fi

# ----------------------------------------------------------------------------------------
# An X server for the window's figures.
if ! command -v Xvfb >/dev/null; then
  row "figures of the window" "not measured: Xvfb is not installed" "—"
else
  source "$source_dir/bench/xvfb.sh"
  start_xvfb "$work"
  export SDL_AUDIODRIVER=dummy

  # Pacing on the real clock.
  echo "bench: durlo_pacing (about 50 s)" >&2
  "$build/bench/durlo_pacing" >"$work/pacing.txt"
  while read -r _ fields; do
    declare -A f=()
    for kv in $fields; do f[${kv%%=*}]=${kv#*=}; done
    o=${f[option]}
    row "option $o pace: mean tick against ${f[designed_ms]} ms (${f[ticks]} ticks)" \
      "${f[mean_error_pct]} %" "within ±1 %" \
      "$(awk -v e="${f[mean_error_pct]}" 'BEGIN { print (e < 1 && e > -1) ? 1 : 0 }')"
    row "option $o pace: 99th percentile of a tick's deviation" \
      "${f[p99_deviation_ms]} ms (worst ${f[worst_deviation_ms]}, p99 wake-up ${f[p99_late_ms]} ms late)" \
      "≤ 2 ms" "$(awk -v d="${f[p99_deviation_ms]}" 'BEGIN { print (d <= 2) ? 1 : 0 }')"
    unset f
  done <"$work/pacing.txt"

  # The program in its window, in a directory of its own with the shipped records.
  cp "$source_dir/data/durlo.rec" "$work/"
  # Starts the game on a key script in the background, with any further options; its trace
  # goes to $work/trace.txt.
  start_game() {
    (cd "$work" && exec env DURLO_TRACE=1 "$build/durlo" --keys "$@" 2>"$work/trace.txt") &
    game_pid=$!
  }
  finish_game() {
    wait "$game_pid" || true
    game_pid=""
  }
  # Time to the first picture from the start of the process, beside a bare SDL2 program that
  # only opens a window and shows one picture, and a bare Xlib program that does the same
  # without SDL (the X server's floor): 21 rounds, each in a shuffled order, medians, and the
  # median of each round's difference to the bare SDL2 window, which the target is read on
  # (SDL's own start swings by tens of milliseconds with the machine's load).
  echo "bench: the window (about 100 s)" >&2
  python3 "$source_dir/bench/first_picture.py" 21 "$build/durlo" "$build/bench/durlo_bare_window" \
    "$build/bench/durlo_bare_xlib" "$work" >"$work/first.txt"
  bare=$(awk -F'\t' '$1 == "bare SDL2 window" { print $2 }' "$work/first.txt")
  load=$(awk -F'\t' '$1 == "load" { print $2 " to " $3 }' "$work/first.txt")
  while IFS=$'\t' read -r name median fastest paired; do
    case "$name" in
      "bare SDL2 window" | load) ;;
      "bare Xlib window")
        row "window: process start to the first picture, bare Xlib window (the X floor)" \
          "$median ms (bare SDL2 window $bare ms; fastest $fastest; $paired ms over it by round; load $load)" \
          "—" ;;
      *)
        row "window: process start to the first picture, $name" \
          "$median ms (bare SDL2 window $bare ms; fastest $fastest; $paired ms over it by round; load $load)" \
          "below the bare SDL2 window by round" \
          "$(awk -v d="$paired" 'BEGIN { print (d < 0) ? 1 : 0 }')" ;;
    esac
  done <"$work/first.txt"

  # CPU and wake-ups of the window in a game and while the menu waits, with the audio device
  # (SDL's dummy driver) and muted, each beside its floor measured in the same rounds: a bare
  # SDL2 window showing only a game's changes (a picture a tick, only the changed rows sent)
  # or only a clock's (bench/window_cpu.sh; 3 rounds of 10 s, about 5 minutes).
  echo "bench: the window's CPU beside its floor (about 5 minutes)" >&2
  cpu_rounds=3
  [ "${1:-}" = "--quick" ] && cpu_rounds=1
  if LIMIT="$build/bench/durlo_limit_window" DURLO="$build/durlo" \
    "$source_dir/bench/window_cpu.sh" "$cpu_rounds" 10 >"$work/cpu.txt"; then
    while read -r fields; do
      [[ $fields == figure=* ]] || continue
      declare -A c=()
      for kv in $fields; do c[${kv%%=*}]=${kv#*=}; done
      case ${c[figure]} in
        game_audio) what="CPU during a game, audio device" floor="a picture a tick" ;;
        game_muted) what="CPU during a game, muted" floor="a picture a tick" ;;
        menu_audio) what="CPU while the menu waits, audio device" floor="a clock's digit each second" ;;
        menu_muted) what="CPU while the menu waits, muted" floor="a clock's digit each second" ;;
      esac
      row "window: $what" \
        "${c[cpu_pct]} % of a core, ${c[wakeups]} wake-ups a second; its floor in the same rounds ${c[limit_pct]} % (${c[limit_wakeups]} wake-ups; a bare SDL2 window, $floor): ${c[ratio]}×" \
        "≤ 1.2× its floor" "$(awk -v r="${c[ratio]}" 'BEGIN { print (r <= 1.2) ? 1 : 0 }')"
      unset c
    done <"$work/cpu.txt"
  else
    row "window: CPU in a game and in the menu" "failed" "≤ 1.2× its floor" 0
  fi

  # Menu key to picture with the audio device: Down and Up pressed through XTest, each timed
  # to the window's first changed picture that is not the clock's (DAMAGE events), 200
  # presses at random moments and 200 at 0–16 ms after the clock's change (about 4 minutes).
  # The limit is one display refresh: what a present held to the refresh's pace would cost.
  echo "bench: menu key to picture (about 4 minutes)" >&2
  echo "330000 close" >"$work/keys.keys"
  start_game keys.keys
  xdotool search --sync --onlyvisible --name '^DURLO$' >/dev/null
  sleep 1
  presses=200
  [ "${1:-}" = "--quick" ] && presses=34
  if answer=$("$build/bench/durlo_key_to_picture" DURLO "$presses"); then
    kill -TERM "$game_pid" 2>/dev/null || true
    finish_game
    refresh_ms=$(sed -n 's/.*refresh \([0-9.]*\) Hz.*/\1/p' "$work/trace.txt")
    refresh_ms=$(awk -v hz="${refresh_ms:-60}" 'BEGIN { printf "%.1f", 1000 / hz }')
    while read -r set fields; do
      declare -A k=()
      for kv in $fields; do k[${kv%%=*}]=${kv#*=}; done
      row "window: menu key to picture, audio device, ${k[presses]} presses $([ "$set" = random ] && echo "at random moments" || echo "0–16 ms after the clock's change")" \
        "median ${k[median_ms]} ms, 90 % ${k[p90_ms]} ms, worst ${k[worst_ms]} ms (${k[worst_offset_ms]} ms after the clock's change; one refresh $refresh_ms ms)" \
        "median < 1 ms, worst < 4 ms" \
        "$(awk -v m="${k[median_ms]}" -v w="${k[worst_ms]}" 'BEGIN { print (m < 1 && w < 4) ? 1 : 0 }')"
      unset k
    done <<<"$answer"
  else
    kill -TERM "$game_pid" 2>/dev/null || true
    finish_game
    row "window: menu key to picture" "failed" "median < 1 ms, worst < 4 ms" 0
  fi

  # Memory and tone onsets in a game of option 1 steered round the 2 × 2 square.
  "$build/bench/durlo_square_keys" 150 >"$work/game.keys"
  start_game game.keys
  sleep 14
  resident=$(awk '/VmHWM/ { print int($2 / 1024) }' /proc/"$game_pid"/status)
  finish_game
  row "window: resident memory at its peak (a game)" "$resident MB" "< 40 MB" \
    "$((resident < 40 ? 1 : 0))"
  # Every tone's onset against the bound the window promises: its designed latency plus how
  # late the tone started must stay under 25 ms; and the device opened at least $2 times.
  onset_row() {
    local figure="$1" openings="$2" line
    line=$(sed -n 's/.*latency \([0-9.]*\) ms by design, worst tone onset \([0-9.]*\) ms late of \([0-9]*\) tones, device opened \([0-9]*\) times.*/\1 \2 \3 \4/p' "$work/trace.txt")
    if [ -z "$line" ]; then
      row "$figure" "no audio device" "latency + lateness < 25 ms" 0
      return
    fi
    read -r design late tones opened <<<"$line"
    row "${figure/WAKES/$((opened - 1))}" \
      "worst onset $late ms late of $tones tones (latency $design ms by design; one device buffer is the floor)" \
      "latency + lateness < 25 ms" \
      "$(awk -v d="$design" -v l="$late" -v t="$tones" -v o="$opened" -v n="$openings" \
        'BEGIN { print (t > 0 && d + l < 25 && o >= n) ? 1 : 0 }')"
  }
  onset_row "window: tone onsets during a game (SDL dummy device)" 1

  # The speaker's sleep: six games that end at once, each start tune after the silence of
  # the end of the game before, in which the device closed: it wakes five times.
  awk 'BEGIN { t = 500; for (i = 0; i < 6; ++i) { printf "%d key Enter\n%d key Right\n%d key Space\n", t, t + 2600, t + 6800; t += 7600 }
               printf "%d close\n", t }' >"$work/wake.keys"
  echo "bench: the speaker's sleep (about 50 s)" >&2
  start_game wake.keys
  finish_game
  onset_row "window: tone onsets of six games, the speaker woken WAKES times (≥ 5; dummy)" 6
fi

# ----------------------------------------------------------------------------------------
# The web page, built and played in Debian's Chromium against this release build.
missing=""
command -v emcc >/dev/null || missing="$missing emscripten"
[ -x /usr/lib/chromium/chromium ] || missing="$missing chromium"
command -v node >/dev/null || missing="$missing node"
[ -d tests/web/node_modules/playwright-core ] || missing="$missing playwright-core"
if [ -n "$missing" ]; then
  row "figures of the page" "not measured: missing$missing" "—"
else
  echo "bench: the web page (about 3 minutes)" >&2
  export NODE_PATH=/usr/share/nodejs
  scripts/configure.sh web
  cmake --build --preset web >/dev/null
  "$build/bench/durlo_square_keys" 2511 2 >"$work/option2.keys"
  if ! node bench/web/web_page.mjs "$build/durlo" "$work/option2.keys" \
      >>"$table"; then
    row "figures of the page" "failed" "—" 0
  fi

  # Touch to picture on a phone, against a key press of the same key.
  if ! node bench/web/touch_to_picture.mjs >>"$table"; then
    row "page: touch to picture on a phone" "failed" "—" 0
  fi

  # The page's quality as Lighthouse (pinned by bench/web/lighthouse/package-lock.json) reads
  # it, on a desktop and on mobile emulation, served as scripts/web.sh serves it.
  echo "bench: the page's quality (Lighthouse, about 60 s)" >&2
  quality=bench/web/lighthouse
  [ -d "$quality/node_modules/lighthouse" ] ||
    (cd "$quality" && npm ci --no-audit --no-fund --ignore-scripts >/dev/null 2>&1) || true
  if [ ! -d "$quality/node_modules/lighthouse" ]; then
    row "page: Lighthouse" "not measured: npm ci in $quality failed" "—"
  else
    port=$((20000 + RANDOM % 20000))
    node tests/web/serve.mjs build/web "$port" >"$work/serve.log" 2>&1 &
    server=$!
    for _ in $(seq 50); do curl -s -o /dev/null "http://127.0.0.1:$port/" && break; sleep 0.1; done
    browser_flags="--headless --disable-gpu --disable-background-networking --disable-component-update --disable-sync --no-first-run"
    [ "$(id -u)" -eq 0 ] && browser_flags="$browser_flags --no-sandbox"
    for form in desktop mobile; do
      preset=()
      [ "$form" = desktop ] && preset=(--preset=desktop)
      if "$quality/node_modules/.bin/lighthouse" "http://127.0.0.1:$port/" "${preset[@]}" \
          --chrome-path=/usr/bin/chromium --chrome-flags="$browser_flags" --output=json \
          --output-path="$work/lighthouse-$form.json" --quiet >/dev/null 2>&1; then
        python3 "$quality/scores.py" "$work/lighthouse-$form.json" "$form" >>"$table"
      else
        row "page: Lighthouse, $form" "failed" "—" 0
      fi
    done
    kill "$server" 2>/dev/null || true
  fi
fi

# ----------------------------------------------------------------------------------------
python3 - "$table" <<'EOF'
import sys
rows = [("figure", "value", "target", "")]
rows += [tuple((line.rstrip("\n").split("\t") + [""] * 4)[:4]) for line in open(sys.argv[1])]
widths = [max(len(r[k]) for r in rows) for k in range(3)]
for r in rows:
    print("  ".join(r[k].ljust(widths[k]) for k in range(3)) + "  " + r[3])
EOF
