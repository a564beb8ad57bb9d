#!/usr/bin/env python3
"""The layering check fails, naming the file and the line, on an include of each kind that
runs against the layers, and passes a tree whose includes all point the right way."""
import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-layers.py"

# (file, its lines, the problems expected: line number and a part of the message)
TREE = [
    ("game/snake.cpp", ['#include "game/snake.h"', '#include "records/records_file.h"',
                        '#include "app/program.h"', '#include "hosts/wall_clock.h"'],
     [(2, "the game includes the records"), (3, "the game includes the program"),
      (4, "the game includes a host")]),
    ("machine/screen.cpp", ['#include "machine/screen.h"', '#include "assets/font.h"',
                            '#include "app/session.h"', '#include "hosts/sdl/sdl_window.h"'],
     [(2, "the PC includes the assets"), (3, "the PC includes the program"),
      (4, "the PC includes a host")]),
    ("hosts/web/web_clock.cpp", ['#include "hosts/real_time_clock.h"',
                                 '#include "hosts/png/picture_file.h"',
                                 '#include "hosts/sdl/sdl_keys.h"',
                                 '#include "hosts/headless/stop_signals.h"'],
     [(3, "the web host includes the sdl host"), (4, "the web host includes the headless host")]),
    ("app/main.cpp", ['#include <cstdio>', '#include <SDL.h>', '#include <emscripten.h>',
                      '#include <png.h>', '#include "hosts/sdl/sdl_main.h"'],
     [(2, "platform header outside the hosts (SDL.h)"),
      (3, "platform header outside the hosts (emscripten.h)"),
      (4, "platform header outside the hosts (png.h)")]),
    ("key_scripts/key_script.cpp", ['#include "machine/key.h"', '#include "game/state.h"'],
     [(2, "the key scripts include the game")]),
    ("hosts/sdl/sdl_window.cpp", ['#include <SDL.h>', '#include "hosts/presenter.h"'], []),
    ("tests/hosts/sdl/sdl_keys_test.cpp", ['#include <SDL.h>', '#include "hosts/web/page.h"'], []),
]


def run(root):
    return subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)


def main() -> int:
    failures = []
    with tempfile.TemporaryDirectory() as d:
        root = pathlib.Path(d)
        clean = run(root)
        if clean.returncode != 0:
            failures.append(f"an empty tree fails: {clean.stdout}")
        for name, lines, _ in TREE:
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text("\n".join(lines) + "\n")
        result = run(root)
        reported = result.stdout.splitlines()
        if result.returncode != 1:
            failures.append(f"exit status {result.returncode}, not 1")
        expected = [(name, line, what) for name, _, problems in TREE for line, what in problems]
        for name, line, what in expected:
            if not any(r.startswith(f"{name}:{line}: ") and what in r for r in reported):
                failures.append(f"not reported: {name}:{line}: {what}")
        if len(reported) != len(expected):
            failures.append(f"{len(reported)} lines reported for {len(expected)} planted: "
                            + "; ".join(reported))
    for f in failures:
        print("layers.planted:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
