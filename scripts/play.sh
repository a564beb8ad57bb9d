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
# The data folder as the XDG rules give it, as the game itself reads them: a relative
# XDG_DATA_HOME is ignored.
case "${XDG_DATA_HOME:-}" in
  /*) data_home=$XDG_DATA_HOME ;;
  *) data_home=$HOME/.local/share ;;
esac
data_dir="$data_home/durlo"
mkdir -p "$data_dir"
[ -e "$data_dir/durlo.rec" ] || cp "$source_dir/data/durlo.rec" "$data_dir/durlo.rec"
exec "$source_dir/build/release/durlo" --records-dir "$data_dir" "$@"
