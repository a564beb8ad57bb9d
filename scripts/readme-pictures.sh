#!/usr/bin/env bash
# Remakes the README's pictures in docs/pictures from the key script docs/readme.keys: the
# game plays the script headless with the shipped records file, and each 320 x 200 shot is
# enlarged to the 4:3 picture a player sees (1600 x 1200, every pixel 5 wide and 6 tall).
#   scripts/readme-pictures.sh [--check] [--programs DIR]
# --check: make them in a scratch folder and compare them with the committed ones.
# --programs DIR: use durlo and durlo_enlarge_picture as built in DIR (the test suite does);
# without it the release build is made first.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
check=0
programs=""
while [ $# -gt 0 ]; do
  case "$1" in
    -h | --help) sed -n '2,8s/^# \{0,1\}//p' "$0"; exit 0 ;;
    --check) check=1; shift ;;
    --programs) [ $# -ge 2 ] || { echo "readme-pictures: --programs needs a directory" >&2; exit 2; }
                programs="$(realpath "$2")"; shift 2 ;;
    *) echo "readme-pictures: unknown argument '$1'" \
         "(usage: scripts/readme-pictures.sh [--check] [--programs DIR])" >&2
       exit 2 ;;
  esac
done
if [ -z "$programs" ]; then
  "$source_dir/scripts/setup.sh"
  "$source_dir/scripts/configure.sh" release
  cmake --build --preset release --target durlo durlo_enlarge_picture >/dev/null
  programs="$source_dir/build/release"
fi
pictures="$source_dir/docs/pictures"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$source_dir/data/durlo.rec" "$work/"
(cd "$work" && "$programs/durlo" --headless --keys "$source_dir/docs/readme.keys")
out="$pictures"
[ "$check" = 1 ] && out="$work/pictures"
mkdir -p "$out"
status=0
for name in title game end; do
  "$programs/durlo_enlarge_picture" "$work/$name.png" "$out/$name.png"
  if [ "$check" = 1 ] && ! cmp -s "$out/$name.png" "$pictures/$name.png"; then
    echo "readme-pictures: docs/pictures/$name.png differs from what the game draws now" \
      "(remake it with scripts/readme-pictures.sh and look at it)" >&2
    status=1
  fi
done
exit $status
