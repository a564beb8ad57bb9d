#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each over its committed seed corpus for a fixed count
# of inputs: 20000, or the first argument. The seed is fixed (FUZZ_SEED to change it), so a
# run is repeatable. New inputs go to a scratch directory and are dropped; a crashing input is
# kept in build/fuzz/crashes/<target>/ and the script fails.
#   scripts/fuzz.sh [runs] [target...]     targets: music_texts records_file key_script
#                                                   text_value print_text
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: scripts/fuzz.sh [RUNS] [TARGET...]"
case "${1:-}" in
  -h | --help) sed -n '2,8s/^# \{0,1\}//p' "$0"; exit 0 ;;
esac
runs=${1:-20000}
[[ "$runs" =~ ^[0-9]+$ ]] || { echo "fuzz: '$runs' is not a count of runs ($usage)" >&2; exit 2; }
shift || true
for target in "$@"; do
  [ -d "tests/fuzz/corpus/$target" ] ||
    { echo "fuzz: unknown target '$target' ($usage)" >&2; exit 2; }
done
scripts/configure.sh fuzz
cmake --build --preset fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for corpus in tests/fuzz/corpus/*/; do targets+=("$(basename "$corpus")"); done
fi
# The records target writes a file per input: a memory file system keeps that quick.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
for target in "${targets[@]}"; do
  crashes="build/fuzz/crashes/$target"
  mkdir -p "$crashes" "$scratch/$target"
  start=$(date +%s%N)
  if build/fuzz/tests/fuzz/"fuzz_$target" -runs="$runs" -seed="${FUZZ_SEED:-1}" -max_len=4096 \
      -timeout=10 -print_final_stats=0 -artifact_prefix="$crashes/" \
      "$scratch/$target" "tests/fuzz/corpus/$target" >"$scratch/$target.log" 2>&1; then
    elapsed=$((($(date +%s%N) - start) / 100000000))
    printf 'fuzz %-13s %6d inputs  %3d.%d s  ok\n' "$target" "$runs" $((elapsed / 10)) \
      $((elapsed % 10))
  else
    echo "fuzz $target FAILED; the input is in $crashes/, the log follows"
    tail -40 "$scratch/$target.log"
    failed=1
  fi
done
exit $failed
