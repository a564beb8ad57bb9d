#!/usr/bin/env bash
# Sets up what playing needs (scripts/setup.sh play), builds the game and starts it playing
# in the player's data folder, where the shipped records file is put on the first run only.
# The build includes everything `cmake --install build/release` installs: the program, its
# icons and its documents.
#   scripts/play.sh [GAME OPTION]...
# The options go to the game (build/release/durlo --help lists them); the files they name are
# taken from the folder this was started in.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
case "${1:-}" in
  -h | --help)
    sed -n '2,8s/^# \{0,1\}//p' "$0"
    exit 0
    ;;
esac
"$source_dir/scripts/setup.sh" play
build="$source_dir/build/release"
log="$build/play-build.log"
[ -e "$build/build.ninja" ] || echo "play: building the game (the first build takes a minute or so)"
# The game alone: the tests and benchmarks, and what they need, are the test command's.
"$source_dir/scripts/configure.sh" release -DDURLO_BUILD_TESTS=OFF -DDURLO_BUILD_BENCH=OFF
if [ -t 1 ]; then
  # Ninja keeps its progress on one line of a terminal.
  cmake --build "$build" --target durlo durlo_icons durlo_docs
else
  cmake --build "$build" --target durlo durlo_icons durlo_docs >"$log" 2>&1 ||
    { tail -n 30 "$log" >&2; echo "play: the build failed (all of it in $log)" >&2; exit 1; }
fi

# The data folder as the XDG rules give it, as the game itself reads them: a relative
# XDG_DATA_HOME is ignored.
case "${XDG_DATA_HOME:-}" in
  /*) data_home=$XDG_DATA_HOME ;;
  *) data_home=$HOME/.local/share ;;
esac
data_dir="$data_home/durlo"
mkdir -p "$data_dir"
if [ ! -e "$data_dir/durlo.rec" ]; then
  cp "$source_dir/data/durlo.rec" "$data_dir/durlo.rec"
  pictures="$(xdg-user-dir PICTURES 2>/dev/null || true)"
  [ -n "${XDG_PICTURES_DIR:-}" ] && pictures="$XDG_PICTURES_DIR"
  { [ -n "$pictures" ] && [ "$pictures" != "$HOME" ]; } || pictures="$data_dir"
  echo "play: the records are kept in $data_dir/durlo.rec"
  echo "play: the window's settings in ${XDG_CONFIG_HOME:-$HOME/.config}/durlo/durlo.conf"
  echo "play: screenshots (F12) go to $pictures"
fi
exec "$build/durlo" --records-dir "$data_dir" "$@"
