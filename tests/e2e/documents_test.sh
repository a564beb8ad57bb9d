#!/usr/bin/env bash
# The documents say the same of the keys as the program: every sentence of the keys in
# `durlo --help` stands word for word in the README, the manual page and the metainfo; the
# page's help has those of the menu, the game and the controller (the window's own keys are
# the window's). Options 4 and 5 are told alike everywhere, the desktop entry names the
# window's class and the metainfo the controls.
#   documents_test.sh SOURCE_DIR DURLO
set -euo pipefail
source_dir="$1"
durlo="$2"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# One line of text: markup and roff's typography gone, white space made single.
flat() { sed -e 's/<[^>]*>//g' -e "s/’/'/g" -e 's/‐//g' | tr -s ' \n\t' '   ' | sed 's/^ //'; }

help="$("$durlo" --help | flat)"
keys="${help#*Keys in the menu:}"
[ "$keys" != "$help" ] || fail "durlo --help tells no keys"
keys="Keys in the menu:${keys%%Backspace. *}Backspace."
mapfile -t sentences < <(sed 's/\. /.\n/g' <<<"$keys")
[ ${#sentences[@]} -ge 5 ] || fail "durlo --help tells the keys in ${#sentences[@]} sentences"

declare -A documents
documents[README.md]="$(flat <"$source_dir/README.md")"
documents[durlo.6]="$(groff -man -Tutf8 -rLL=4000n -rHY=0 -P-cbou "$source_dir/data/durlo.6" 2>/dev/null | flat)"
documents[metainfo]="$(flat <"$source_dir/data/io.github.durlo.Durlo.metainfo.xml")"
documents[page]="$(flat <"$source_dir/hosts/web/page/index.html")"
for document in "${!documents[@]}"; do
  text="${documents[$document]}"
  [ -n "$text" ] || fail "$document is empty"
  for sentence in "${sentences[@]}"; do
    if [ "$document" = page ]; then
      # The page has no volume, mute or screenshot keys, and a switch for controllers.
      [[ "$sentence" == "In the window,"* ]] && continue
      sentence="${sentence/#A game controller/a game controller}"
    fi
    [[ "$text" == *"$sentence"* ]] || fail "$document lacks: $sentence"
  done
done

# Every document names option 4 and 5 the same way.
for document in "${!documents[@]}"; do
  text="${documents[$document]}"
  grep -qiE 'borné \(walled|walled option' <<<"$text" && fail "$document calls borné walled"
  grep -q 'come from where it falls' <<<"$text" && fail "$document: points come as food is placed"
done

# Docks match the window to its launcher by the window's class.
grep -qx 'StartupWMClass=durlo' "$source_dir/data/durlo.desktop.in" ||
  fail "the desktop entry names no StartupWMClass=durlo"
grep -q '<control>gamepad</control>' "$source_dir/data/io.github.durlo.Durlo.metainfo.xml" ||
  fail "the metainfo declares no gamepad"
[ "$failures" -eq 0 ] || exit 1
echo "ok: the documents agree with durlo --help"
