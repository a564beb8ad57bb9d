#!/usr/bin/env bash
# Sets up, builds the web page and serves it on this machine only: http://127.0.0.1:8000/
#   scripts/web.sh        (DURLO_WEB_PORT: another port)
# Only the page's own files are served, compressed, with the headers a static host would send
# (tests/web/serve.mjs).
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  "") ;;
  -h | --help) sed -n '2,3s/^# \{0,1\}//p' "$0"; exit 0 ;;
  *) echo "web: unknown argument '$1' (usage: scripts/web.sh)" >&2; exit 2 ;;
esac
scripts/setup.sh
export NODE_PATH=/usr/share/nodejs
scripts/configure.sh web
cmake --build --preset web
exec node tests/web/serve.mjs build/web "${DURLO_WEB_PORT:-8000}"
