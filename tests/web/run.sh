#!/bin/sh
# The page's tests: builds the web preset, then drives Debian's Chromium through the pinned
# playwright-core, comparing the page with native headless runs of the build $DURLO_BINARY.
# A missing tool fails the test, naming it: scripts/setup.sh installs every one.
set -eu
cd "$(dirname "$0")/../.."
missing=""
command -v node >/dev/null 2>&1 || missing="$missing node (nodejs)"
command -v emcc >/dev/null 2>&1 || missing="$missing emcc (emscripten)"
[ -x /usr/lib/chromium/chromium ] || missing="$missing /usr/lib/chromium/chromium (chromium)"
[ -d tests/web/node_modules/playwright-core ] ||
  missing="$missing tests/web/node_modules/playwright-core (npm ci in tests/web)"
if [ -n "$missing" ]; then
  echo "web_page: cannot test the page, missing:$missing; scripts/setup.sh installs them" >&2
  exit 1
fi
export NODE_PATH=/usr/share/nodejs
scripts/configure.sh web >/dev/null
cmake --build --preset web -j 8
cd tests/web
exec node --test
