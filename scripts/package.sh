#!/usr/bin/env bash
# Builds the Debian package of the game, durlo_<version>_<arch>.deb, with the release preset
# in a build directory of its own (the game alone, without tests and benchmarks), and prints
# the package's path. As in every Debian game the programs go to /usr/games, and the game is
# built with Debian's hardening flags. Install it with
#   sudo apt-get install ./durlo_<version>_<arch>.deb
# Usage: scripts/package.sh [--build-dir DIR]      (default: build/package)
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build="$source_dir/build/package"
while [ $# -gt 0 ]; do
  case "$1" in
    -h | --help) sed -n '2,7s/^# \{0,1\}//p' "$0"; exit 0 ;;
    --build-dir) [ $# -ge 2 ] || { echo "package: --build-dir needs a directory" >&2; exit 2; }
                 build="$(realpath -m "$2")"; shift 2 ;;
    *) echo "package: unknown argument '$1' (usage: scripts/package.sh [--build-dir DIR])" >&2
       exit 2 ;;
  esac
done
"$source_dir/scripts/setup.sh" package
rm -f "$build"/durlo_*.deb
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
"$source_dir/scripts/configure.sh" release --build-dir "$build" -DCMAKE_INSTALL_BINDIR=games \
  -DCMAKE_INSTALL_LIBDIR=lib/games \
  -DDURLO_BUILD_TESTS=OFF -DDURLO_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" -DCMAKE_MODULE_LINKER_FLAGS="$(flags LDFLAGS)"
cmake --build "$build" --parallel "$(nproc)" >/dev/null
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/durlo_*.deb
