#!/usr/bin/env python3
"""Time from the start of a process to its first picture, for the game and for a bare SDL2
window program, in one interleaved run: each program is started RUNS times in turn and each
tells the monotonic clock's reading once its first picture is handed over (the game through
DURLO_TRACE=1); the figure is that reading less the one taken just before the start.

    bench/first_picture.py RUNS DURLO BARE_WINDOW WORKDIR

Prints one line per program: name median_ms min_ms paired_ms, the last the median over the
rounds of the program's time less the bare window's in the same round (0 for the bare window
itself): the load of a shared machine changes slowly, and a round's two runs share it, where
the medians of the whole run still carry it.
"""
import os
import re
import statistics
import subprocess
import sys
import time

runs, durlo, bare, work = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
with open(os.path.join(work, "first.keys"), "w") as keys:
    keys.write("300 close\n")
programs = {
    "bare SDL2 window": ([bare], {}),
    "durlo, muted": ([durlo, "--mute", "--keys", "first.keys"], {"DURLO_TRACE": "1"}),
    "durlo, audio device": ([durlo, "--keys", "first.keys"], {"DURLO_TRACE": "1"}),
}
found = re.compile(rb"first picture (?:at|[0-9.]+ ms after start \(monotonic clock) (\d+) ns")
times = {name: [] for name in programs}
for _ in range(runs):
    for name, (command, extra) in programs.items():
        env = dict(os.environ, **extra)
        start = time.monotonic_ns()
        done = subprocess.run(command, cwd=work, env=env, capture_output=True, check=True)
        match = found.search(done.stdout + done.stderr)
        if not match:
            sys.exit(f"first_picture: {name} told no first picture")
        times[name].append((int(match.group(1)) - start) / 1e6)
bare_times = times["bare SDL2 window"]
for name, values in times.items():
    paired = statistics.median(value - bare for value, bare in zip(values, bare_times))
    print(f"{name}\t{statistics.median(values):.1f}\t{min(values):.1f}\t{paired:.1f}")
