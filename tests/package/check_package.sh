#!/usr/bin/env bash
# The checks of the Debian package, one a test:
#   check_package.sh BUILD_DIR build      build the package (scripts/package.sh) in BUILD_DIR
#   check_package.sh BUILD_DIR files      its files, owners and modes, its control fields
#   check_package.sh BUILD_DIR desktop    the desktop entry and the metainfo validate, and the
#                                         entry's command starts the game in the data folder
#   check_package.sh BUILD_DIR lintian    Debian's checker finds no error and no warning
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"
build="$1"
check="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "$check" = build ]; then
  "$source_dir/scripts/package.sh" --build-dir "$build"
  exit 0
fi
debs=("$build"/durlo_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single package in $build"
deb="${debs[0]}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
root="$work/root"
dpkg-deb -x "$deb" "$root"
field() { dpkg-deb -f "$deb" "$1"; }

case "$check" in
files)
  version="$(sed -n 's/^project(durlo VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")"
  [ "$(basename "$deb")" = "durlo_${version}_$(dpkg --print-architecture).deb" ] ||
    fail "package file name $(basename "$deb")"
  [ "$(field Version)" = "$version" ] || fail "Version $(field Version), project $version"
  changelog_version="$(zcat "$root/usr/share/doc/durlo/changelog.gz" | sed -n '1s/^durlo (\(.*\)).*/\1/p')"
  [ "$changelog_version" = "$version" ] || fail "change log of version '$changelog_version'"
  dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { $2 = $3 = $4 = $5 = ""; print }' | sed 's/  */ /g' \
    >"$work/files"
  diff -u "$here/files.txt" "$work/files" || fail "the package's files differ from files.txt"
  owners="$(dpkg-deb -c "$deb" | awk '{ print $2 }' | sort -u)"
  [ "$owners" = root/root ] || fail "files owned by $owners"
  for library in libsdl2-2.0-0 libpng16-16 libstdc++6 libc6; do
    field Depends | grep -q "$library" || fail "Depends lacks $library: $(field Depends)"
  done
  [ "$(field Section)" = games ] || fail "Section $(field Section)"
  cmp "$source_dir/data/durlo.rec" "$root/usr/share/durlo/durlo.rec" ||
    fail "the shipped records file is not data/durlo.rec"
  zcat "$root/usr/share/man/man6/durlo.6.gz" | cmp - "$source_dir/data/durlo.6" ||
    fail "the manual page is not data/durlo.6"
  file "$root/usr/games/durlo" | grep -q ', stripped' || fail "the game is not stripped"
  [ "$("$root/usr/games/durlo" --version)" = "durlo $version" ] || fail "durlo --version"
  # The installed program finds its window host: without a display it gets as far as the
  # window's own "no display".
  no_display="$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$root/usr/games/durlo" 2>&1 || true)"
  case "$no_display" in
    *"no display to open a window on"*) ;;
    *) fail "the installed game does not load its window host: $no_display" ;;
  esac
  ;;
desktop)
  entry="$root/usr/share/applications/io.github.durlo.Durlo.desktop"
  metainfo="$root/usr/share/metainfo/io.github.durlo.Durlo.metainfo.xml"
  desktop-file-validate "$entry"
  appstreamcli validate --no-net "$metainfo"
  grep -q '<launchable type="desktop-id">io.github.durlo.Durlo.desktop</launchable>' \
    "$metainfo" || fail "the metainfo does not launch the desktop entry"
  icon="$(sed -n 's/^Icon=//p' "$entry")"
  for size in 32 64 128; do
    [ -f "$root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png" ] ||
      fail "no $size x $size icon named $icon"
  done
  # The entry's command, run from the unpacked package as a player without a data folder:
  # it puts the shipped records there and plays in it, while the files the player names
  # (the script, its shot) are taken from the folder it was started in.
  command="$(sed -n 's/^Exec=//p' "$entry")"
  [ -x "$root$command" ] || fail "Exec=$command is not a program of the package"
  mkdir "$work/home" "$work/player"
  printf '500 key Enter\n+100 shot started.png\n+100 close\n' >"$work/player/start.keys"
  (cd "$work/player" && env -u XDG_DATA_HOME HOME="$work/home" "$root$command" --headless \
    --keys start.keys --sound-log sound.log --clock 13:05:07 --date 03-05-1987) ||
    fail "the desktop entry's command did not run the game"
  data="$work/home/.local/share/durlo"
  cmp "$source_dir/data/durlo.rec" "$data/durlo.rec" || fail "no records file in $data"
  [ -f "$work/player/started.png" ] && [ -s "$work/player/sound.log" ] ||
    fail "the game did not write the shot and the sound log where the player named them"
  [ ! -e "$data/started.png" ] || fail "the shot landed in the data folder"
  ;;
lintian)
  report="$(lintian --pedantic "$deb" 2>&1 | grep -v 'running with root privileges' || true)"
  echo "$report"
  ! grep -qE '^[EW]: ' <<<"$report" || fail "lintian reports errors or warnings"
  ;;
*) fail "unknown check $check" ;;
esac
echo "ok: $check"
