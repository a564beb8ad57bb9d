#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing the game need, when any
# of them is missing. Runs apt-get as root, or through sudo for another user.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config git libgtest-dev googletest libgmock-dev
          libbenchmark-dev libpng-dev libsdl2-dev clang clang-format
          libclang-rt-14-dev python3 xvfb xdotool x11-utils imagemagick valgrind
          dpkg-dev fakeroot file lintian desktop-file-utils appstream emscripten terser
          libxtst-dev libxdamage-dev)
# The browser for the page's tests, without the desktop it would otherwise bring along.
light_packages=(chromium)
# node and npm for the page's tests: Debian's, unless a newer node that brings its own npm is
# installed already.
command -v npm >/dev/null || packages+=(nodejs npm)
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
updated=0
install() {  # install [apt-get options] PACKAGE…, the ones not installed yet
  local options=() missing=()
  while [[ "${1:-}" == -* ]]; do options+=("$1"); shift; done
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "setup: installing ${missing[*]}"
  if [ "$updated" -eq 0 ]; then "${sudo[@]}" apt-get update -qq; updated=1; fi
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${options[@]}" "${missing[@]}"
}
install "${packages[@]}"
install --no-install-recommends "${light_packages[@]}"

# The page's test driver, exactly as its lockfile pins it (it never downloads a browser).
web_tests="$(dirname "$0")/../tests/web"
if [ ! -d "$web_tests/node_modules/playwright-core" ]; then
  (cd "$web_tests" && npm ci --no-audit --no-fund --ignore-scripts)
fi
