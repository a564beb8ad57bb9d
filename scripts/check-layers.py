#!/usr/bin/env python3
"""Checks that the program's folders include one another only the way its layers point.

    scripts/check-layers.py [ROOT]

Reads every #include line of the program's own sources under ROOT (the checkout by default)
and prints one line `file:line: what is wrong` for each include that runs against the layers,
exiting 1 if there is any:
- the PC (machine/) knows nothing above it: no assets, game, records, key scripts, program or
  host;
- the game (game/) knows no records, key scripts, program or host;
- the key scripts (key_scripts/) know no game, records, assets, program or host;
- a host (hosts/headless, hosts/sdl, hosts/web) includes no other host, only what the hosts
  share (hosts/*.h, hosts/png);
- SDL, Emscripten and libpng are known only inside hosts/.
The tests, benchmarks and tools may reach into anything they test or measure.
"""
import pathlib
import re
import sys

SOURCES = ("machine", "game", "records", "assets", "key_scripts", "app", "hosts")
HOSTS = ("headless", "sdl", "web")
FORBIDDEN = {
    "machine": ("assets", "game", "records", "key_scripts", "app", "hosts"),
    "game": ("records", "key_scripts", "app", "hosts"),
    "key_scripts": ("game", "records", "assets", "app", "hosts"),
}
NAMES = {"machine": "the PC", "game": "the game", "key_scripts": "the key scripts",
         "assets": "the assets", "records": "the records", "app": "the program",
         "hosts": "a host"}
PLATFORM = re.compile(r"^(SDL2?/|SDL[_.]|emscripten|png\.h$|pngconf\.h$)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def problems(root: pathlib.Path):
    for folder in SOURCES:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp") or not path.is_file():
                continue
            rel = path.relative_to(root).as_posix()
            parts = rel.split("/")
            host = parts[1] if parts[0] == "hosts" and len(parts) > 2 else None
            text = path.read_text(encoding="utf-8", errors="replace")
            for number, line in enumerate(text.splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                quote, name = match.groups()
                top = name.split("/")[0]
                where = f"{rel}:{number}"
                if quote == '"' and top in FORBIDDEN.get(parts[0], ()):
                    verb = "include" if parts[0] == "key_scripts" else "includes"
                    yield f"{where}: {NAMES[parts[0]]} {verb} {NAMES[top]} ({name})"
                if quote == '"' and host and top == "hosts":
                    other = name.split("/")[1] if name.count("/") >= 2 else None
                    if other in HOSTS and other != host:
                        yield f"{where}: the {host} host includes the {other} host ({name})"
                if parts[0] != "hosts" and PLATFORM.match(name):
                    yield f"{where}: a platform header outside the hosts ({name})"


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    found = list(problems(root))
    for line in found:
        print(line)
    if found:
        print(f"check-layers: {len(found)} include(s) against the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
