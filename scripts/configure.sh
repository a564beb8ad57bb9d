#!/usr/bin/env bash
# Configures the build directory of a preset (build/<preset>, or DIR), passing the other
# arguments to cmake. A directory left by an older checkout that built with Makefiles cannot
# switch to Ninja, so it is made afresh.
#   scripts/configure.sh PRESET [--build-dir DIR] [CMAKE ARGUMENTS...]
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: scripts/configure.sh PRESET [--build-dir DIR] [CMAKE ARGUMENTS...]"
case "${1:-}" in
  -h | --help) sed -n '2,5s/^# \{0,1\}//p' "$0"; exit 0 ;;
  debug | asan | release | web | fuzz) ;;
  *) echo "configure: unknown preset '${1:-}' ($usage; presets: debug asan release web fuzz)" >&2
     exit 2 ;;
esac
preset=$1
shift
build="build/$preset"
if [ "${1:-}" = --build-dir ]; then
  build=$2
  shift 2
fi
cache="$build/CMakeCache.txt"
if [ -e "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
  echo "configure: $build was made with another generator; making it afresh" >&2
  rm -rf "$build"
fi
cmake --preset "$preset" -B "$build" "$@" >/dev/null
