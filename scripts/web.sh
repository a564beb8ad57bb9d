#!/usr/bin/env bash
# Sets up, builds the web page and serves it on this machine only: http://127.0.0.1:8000/
# (DURLO_WEB_PORT picks another port). Only the page's own files are served, compressed, with
# the headers a static host would send (tests/web/serve.mjs).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export NODE_PATH=/usr/share/nodejs
scripts/configure.sh web
cmake --build --preset web
exec node tests/web/serve.mjs build/web "${DURLO_WEB_PORT:-8000}"
