#!/usr/bin/env bash
# Sets everything up, builds the game and starts it playing in the player's data directory,
# where the shipped records file is put on the first run only. Arguments go to the game; the
# files they name are taken from the directory this was started in.
# The build includes everything `cmake --install build/release` installs: the program, its
# icons and its documents.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
(
  cd "$source_dir"
  scripts/setup.sh
  [ -e build/release/build.ninja ] || echo "play: building the game (the first build takes a minute or so)"
  scripts/configure.sh release
  cmake --build --preset release --target durlo durlo_icons durlo_docs
)
data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/durlo"
mkdir -p "$data_dir"
[ -e "$data_dir/durlo.rec" ] || cp "$source_dir/data/durlo.rec" "$data_dir/durlo.rec"
exec "$source_dir/build/release/durlo" --records-dir "$data_dir" "$@"
