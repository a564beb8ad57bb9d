#!/usr/bin/env python3
"""Time from the start of a process to its first picture, for the game (muted and with its
audio device), a bare SDL2 window program and a bare Xlib window program, in one interleaved
run: RUNS rounds, each starting every program once in an order shuffled afresh (a fixed order
gives the program that follows another the X server's clean-up of the one before); each tells
the monotonic clock's reading once its first picture is handed over (the game through
DURLO_TRACE=1); the figure is that reading less the one taken just before the start.

    bench/first_picture.py RUNS DURLO BARE_WINDOW BARE_XLIB WORKDIR

Prints one line per program: name median_ms min_ms paired_ms, the last the median over the
rounds of the program's time less the bare SDL2 window's in the same round (0 for that window
itself): the load of a shared machine changes slowly, and a round's runs share it, where the
medians of the whole run still carry it. A last line "load" gives the load average over the
run (the one-minute figure at its start and at its end). With BEFORE naming another build's
durlo, it runs muted and with its audio device in the same rounds ("durlo before, ...").
"""
import os
import random
import re
import statistics
import subprocess
import sys
import time

runs, durlo, bare, xlib, work = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
with open(os.path.join(work, "first.keys"), "w") as keys:
    keys.write("300 close\n")
programs = {
    "bare SDL2 window": ([bare], {}),
    "bare Xlib window": ([xlib], {}),
    "durlo, muted": ([durlo, "--mute", "--keys", "first.keys"], {"DURLO_TRACE": "1"}),
    "durlo, audio device": ([durlo, "--keys", "first.keys"], {"DURLO_TRACE": "1"}),
}
before = os.environ.get("BEFORE")
if before:
    for kind in ("muted", "audio device"):
        command, extra = programs[f"durlo, {kind}"]
        programs[f"durlo before, {kind}"] = ([before, *command[1:]], extra)
found = re.compile(rb"first picture (?:at|[0-9.]+ ms after start \(monotonic clock) (\d+) ns")
times = {name: [] for name in programs}
order = random.Random(23)
load_before = os.getloadavg()[0]
for _ in range(runs):
    names = list(programs)
    order.shuffle(names)
    for name in names:
        command, extra = programs[name]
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
print(f"load\t{load_before:.1f}\t{os.getloadavg()[0]:.1f}")
