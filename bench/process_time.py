#!/usr/bin/env python3
"""Times a whole process from its start to its exit, over several runs.

    bench/process_time.py RUNS DIRECTORY PROGRAM [ARGUMENT...]

Starts PROGRAM in DIRECTORY RUNS times (after one run not counted), each with posix_spawn and
waited for at once, and prints `median_ms=… min_ms=… max_ms=…`, the wall time from just
before the spawn to the return of the wait. Its output goes to /dev/null; a run that exits
other than 0 is an error.
"""
import os
import statistics
import sys
import time


def once(argv):
    devnull = os.open(os.devnull, os.O_RDWR)
    actions = [(os.POSIX_SPAWN_DUP2, devnull, 1), (os.POSIX_SPAWN_DUP2, devnull, 2)]
    try:
        start = time.perf_counter()
        pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=actions)
        _, status = os.waitpid(pid, 0)
        elapsed = time.perf_counter() - start
    finally:
        os.close(devnull)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"process_time: {' '.join(argv)} exited with {os.waitstatus_to_exitcode(status)}")
    return elapsed * 1e3


def main():
    if len(sys.argv) < 4 or not sys.argv[1].isdigit() or int(sys.argv[1]) < 1:
        sys.exit(__doc__.strip().splitlines()[2].strip())
    runs, directory, argv = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    argv[0] = os.path.abspath(argv[0])
    os.chdir(directory)
    once(argv)
    times = [once(argv) for _ in range(runs)]
    print(f"median_ms={statistics.median(times):.2f} min_ms={min(times):.2f} max_ms={max(times):.2f}")


if __name__ == "__main__":
    main()
