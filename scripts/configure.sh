#!/usr/bin/env bash
# Configures the build directory of a preset (build/<preset>). A directory left by an older
# checkout that built with Makefiles cannot switch to Ninja, so it is made afresh.
#   scripts/configure.sh PRESET
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1
cache="build/$preset/CMakeCache.txt"
if [ -e "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
  echo "configure: build/$preset was made with another generator; making it afresh"
  rm -rf "build/$preset"
fi
cmake --preset "$preset" >/dev/null
