#!/usr/bin/env bash
# Sets everything up and runs the whole test suite: the debug build, then the same suite
# under AddressSanitizer and UndefinedBehaviorSanitizer. With --quick, the debug build only.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset debug >/dev/null
cmake --build --preset debug
ctest --preset debug
if [ "${1:-}" != "--quick" ]; then
  cmake --preset asan >/dev/null
  cmake --build --preset asan
  ctest --preset asan
fi
