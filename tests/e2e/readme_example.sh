#!/usr/bin/env bash
# The README's scripted run works as written from the checkout: its command, with the
# program under test for build/release/durlo, run in a copy of the checkout's layout.
#   readme_example.sh SOURCE_DIR DURLO
set -euo pipefail
source_dir="$1"
durlo="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
ln -s "$source_dir/data" "$source_dir/docs" "$work/"
mkdir -p "$work/build/release"
ln -s "$durlo" "$work/build/release/durlo"
# The indented lines after "a scripted run": the command, however many lines it takes.
command="$(awk '/^    \(mkdir -p build\/try/ { on = 1 } on && /^    / { print } on && !/^    / { exit }' \
  "$source_dir/README.md" | sed 's/#.*$//')"
[ -n "$command" ] || { echo "FAIL: no scripted run in the README" >&2; exit 1; }
(cd "$work" && eval "$command") || { echo "FAIL: the README's scripted run failed" >&2; exit 1; }
for shot in title.png game.png end.png; do
  [ -s "$work/build/try/$shot" ] || { echo "FAIL: no $shot in build/try" >&2; exit 1; }
done
echo "ok: the README's scripted run"
