#!/usr/bin/env bash
# Sets everything up, builds the game and starts it playing in the player's data directory,
# where the shipped records file is put on the first run only. Arguments go to the game; the
# files they name are taken from the directory this was started in.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
(
  cd "$source_dir"
  scripts/setup.sh
  cmake --preset release >/dev/null
  cmake --build --preset release --target durlo
)
data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/durlo"
mkdir -p "$data_dir"
[ -e "$data_dir/durlo.rec" ] || cp "$source_dir/data/durlo.rec" "$data_dir/durlo.rec"
exec "$source_dir/build/release/durlo" --records-dir "$data_dir" "$@"
