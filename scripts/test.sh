#!/usr/bin/env bash
# Sets everything up and runs the whole test suite: the debug build, then the same suite
# under AddressSanitizer and UndefinedBehaviorSanitizer. With --quick, the debug build only.
# The builds use every core (Ninja's default); the tests run as many at a time as there are
# cores, or CTEST_PARALLEL_LEVEL.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
presets=(debug)
[ "${1:-}" = "--quick" ] || presets+=(asan)
for preset in "${presets[@]}"; do
  echo "test: building the $preset suite"
  scripts/configure.sh "$preset"
  cmake --build --preset "$preset"
  echo "test: running the $preset suite, $jobs at a time"
  ctest --preset "$preset" -j"$jobs"
done
