#!/usr/bin/env bash
# Installs the Debian packages a task needs, when any of them is missing, as root or through
# sudo for another user; without either it prints the apt-get line for an administrator and
# fails. What it installs is said before anything is asked for.
#   scripts/setup.sh [play|package|test]
#     play     building and running the game: compiler, CMake, Ninja, pkg-config, SDL2, libpng
#     package  that and what the Debian package is built with (scripts/package.sh)
#     test     everything (the default): the tests, sanitizers, fuzzing, the page's tests
#              (Emscripten, Chromium, the page's test driver from npm), the package's checks,
#              the benchmarks and the load the window and page suites are tried under
set -euo pipefail
usage="usage: scripts/setup.sh [play|package|test]"
task=test
case "${1:-}" in
  "") ;;
  play | package | test) task=$1 ;;
  -h | --help) sed -n '2,10s/^# \{0,1\}//p' "$0"; exit 0 ;;
  *) echo "setup: unknown argument '$1' ($usage)" >&2; exit 2 ;;
esac
[ $# -le 1 ] || { echo "setup: one task at most ($usage)" >&2; exit 2; }

play=(g++ cmake ninja-build pkg-config libsdl2-dev libpng-dev)
package=("${play[@]}" dpkg-dev file)
test=("${package[@]}" build-essential git libgtest-dev googletest libgmock-dev libbenchmark-dev
      clang clang-format libclang-rt-14-dev python3 xvfb xdotool x11-utils imagemagick valgrind
      fakeroot lintian desktop-file-utils appstream emscripten terser libxtst-dev
      libxdamage-dev stress-ng linux-perf)
# node and npm for the page's tests: Debian's, unless a newer node that brings its own npm is
# installed already.
command -v npm >/dev/null || test+=(nodejs npm)
# The browser for the page's tests, without the desktop it would otherwise bring along.
browser=(chromium)

# The packages of `$@` not installed yet.
missing() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
updated=0
# install [apt-get options] PACKAGE…: the missing ones, apt's own output kept in a log that
# is shown only when it fails.
install() {
  local options=() wanted
  while [[ "${1:-}" == -* ]]; do options+=("$1"); shift; done
  mapfile -t wanted < <(missing "$@")
  [ ${#wanted[@]} -gt 0 ] || return 0
  local line="apt-get install -y ${options[*]:+${options[*]} }${wanted[*]}"
  if [ ${#sudo[@]} -gt 0 ] && ! command -v sudo >/dev/null; then
    echo "setup: $task needs ${wanted[*]}, and installing them needs root; ask an" \
      "administrator to run:" >&2
    echo "  $line" >&2
    exit 1
  fi
  echo "setup: installing ${#wanted[@]} packages for $task${sudo[*]:+ through sudo}: ${wanted[*]}"
  if [ ${#sudo[@]} -gt 0 ] && ! { [ -t 0 ] && sudo -v; } && ! sudo -n true 2>/dev/null; then
    echo "setup: sudo is not allowed here; ask an administrator to run:" >&2
    echo "  $line" >&2
    exit 1
  fi
  if { [ "$updated" -eq 1 ] || "${sudo[@]}" apt-get update -qq >"$log" 2>&1; } &&
     DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${options[@]}" \
       "${wanted[@]}" >>"$log" 2>&1; then
    updated=1
    return 0
  fi
  tail -n 20 "$log" >&2
  echo "setup: apt-get failed; the line was: ${sudo[*]:+${sudo[*]} }$line" >&2
  exit 1
}

case "$task" in
  play) install --no-install-recommends "${play[@]}" ;;
  package) install --no-install-recommends "${package[@]}" ;;
  test)
    install "${test[@]}"
    install --no-install-recommends "${browser[@]}"
    # The page's test driver, exactly as its lockfile pins it (it never downloads a browser).
    web_tests="$(dirname "$0")/../tests/web"
    if [ ! -d "$web_tests/node_modules/playwright-core" ]; then
      echo "setup: installing the page's test driver (npm ci in tests/web)"
      (cd "$web_tests" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error \
        --no-update-notifier >"$log" 2>&1) || { cat "$log" >&2; exit 1; }
    fi
    ;;
esac
