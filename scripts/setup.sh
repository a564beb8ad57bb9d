#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing the game need, when any
# of them is missing. Runs apt-get as root, or through sudo for another user.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config git libgtest-dev googletest libgmock-dev
          libbenchmark-dev libpng-dev libsdl2-dev clang clang-format
          libclang-rt-14-dev python3 xvfb xdotool x11-utils imagemagick valgrind
          dpkg-dev fakeroot file lintian desktop-file-utils appstream)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing the Debian packages ${missing[*]} (this takes a few minutes)"
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
fi
