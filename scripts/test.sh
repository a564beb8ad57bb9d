#!/usr/bin/env bash
# Sets everything up (scripts/setup.sh test) and runs the whole test suite: the debug build,
# then the same suite under AddressSanitizer and UndefinedBehaviorSanitizer. With --quick,
# the debug build only. The builds use every core (Ninja's default); the tests run as many at
# a time as there are cores, or CTEST_PARALLEL_LEVEL.
#   scripts/test.sh [--quick]
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
for argument in "$@"; do
  case "$argument" in
    --quick) quick=1 ;;
    -h | --help) sed -n '2,6s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "test: unknown argument '$argument' (usage: scripts/test.sh [--quick])" >&2; exit 2 ;;
  esac
done
scripts/setup.sh test
jobs="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
presets=(debug)
[ "$quick" -eq 1 ] || presets+=(asan)
for preset in "${presets[@]}"; do
  echo "test: building the $preset suite"
  scripts/configure.sh "$preset"
  cmake --build --preset "$preset"
  echo "test: running the $preset suite, $jobs at a time"
  ctest --preset "$preset" -j"$jobs"
done
