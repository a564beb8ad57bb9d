#!/usr/bin/env bash
# The scripts as a new user meets them, none of them installing or building anything here:
# every one answers --help and refuses an unknown argument with its usage; the setup of a
# task says what it installs, and without root or sudo prints the apt-get line to hand to an
# administrator and fails; playing needs none of the test or packaging tools.
#   scripts_test.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 777 "$work" # the user without root leaves its traces there too
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Programs that must not run: each leaves its name behind and fails.
stubs="$work/stubs"
mkdir "$stubs"
for tool in apt-get sudo cmake ninja npm cpack; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/ran"\nexit 99\n' "$tool" "$work" >"$stubs/$tool"
  chmod +x "$stubs/$tool"
done
ran() { [ -e "$work/ran" ] && cat "$work/ran" && rm -f "$work/ran"; }

for script in "$source_dir"/scripts/*.sh "$source_dir/.ci/run"; do
  name="${script#"$source_dir"/}"
  out="$(PATH="$stubs:$PATH" "$script" --help 2>&1)" || fail "$name --help exits $?"
  [ -n "$out" ] || fail "$name --help says nothing"
  if r="$(ran)"; then fail "$name --help ran: $r"; fi
  [ "$name" = scripts/play.sh ] && continue # its arguments are the game's
  err="$(PATH="$stubs:$PATH" "$script" --no-such-option 2>&1 >/dev/null)" && status=0 || status=$?
  [ "$status" -eq 2 ] || fail "$name --no-such-option exits $status"
  grep -q 'usage' <<<"$err" || fail "$name --no-such-option gives no usage: $err"
  if r="$(ran)"; then fail "$name --no-such-option ran: $r"; fi
done

# A user without root, for whom nothing is installed yet (dpkg-query knows no package).
printf '#!/bin/sh\nexit 1\n' >"$stubs/dpkg-query"
chmod +x "$stubs/dpkg-query"
as_user=()
[ "$(id -u)" -ne 0 ] || as_user=("$(command -v setpriv)" --reuid=65534 --regid=65534 --clear-groups)
# With a sudo that refuses, and with no sudo at all (a PATH of the few tools setup uses).
bare="$work/bare"
mkdir "$bare"
for tool in bash sh id grep mktemp rm dirname sed tail cat; do ln -s "$(command -v "$tool")" "$bare/"; done
ln -s "$stubs/dpkg-query" "$bare/"
for path in "$stubs:$PATH" "$bare"; do
  err="$(env PATH="$path" "${as_user[@]}" bash "$source_dir/scripts/setup.sh" play 2>&1 </dev/null)" &&
    status=0 || status=$?
  [ "$status" -eq 1 ] || fail "setup without rights exits $status: $err"
  line="apt-get install -y --no-install-recommends g++ cmake ninja-build pkg-config libsdl2-dev libpng-dev"
  grep -qxF "  $line" <<<"$err" || fail "setup without rights gives no apt-get line: $err"
  grep -q 'administrator' <<<"$err" || fail "setup without rights does not say whom to ask: $err"
  grep -q 'a password is required' <<<"$err" && fail "sudo's own refusal reaches the player: $err"
  r="$(ran | grep -v '^sudo -n true' || true)"
  [ -z "$r" ] || fail "setup without rights ran: $r"
done

# Playing needs neither the tests' nor the package's tools, nor npm.
plays="$(sed -n 's/^play=(\(.*\))$/\1/p' "$source_dir/scripts/setup.sh")"
for tool in npm nodejs chromium emscripten clang valgrind lintian libgtest-dev build-essential; do
  grep -qw -- "$tool" <<<"$plays" && fail "playing installs $tool"
done
[ "$failures" -eq 0 ] || exit 1
echo "ok: the scripts"
