#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test under a Spanish and under the C locale.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

jobs=$(nproc)
build=build/asan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDUNRO_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

status=0
for loc in es_ES.UTF-8 C.UTF-8; do
  echo "== tests under LC_ALL=$loc"
  LC_ALL=$loc LANG=$loc ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600 || status=1
done

# The readers' fuzz harnesses, built with clang's libFuzzer, for a bounded run.
if [ -f fuzz/CMakeLists.txt ]; then
  echo "== fuzzing"
  CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDUNRO_FUZZ=ON \
    -DDUNRO_TESTS=OFF -DDUNRO_BENCH=OFF >/dev/null
  cmake --build build/fuzz -j "$jobs" --target dunro_fuzzers
  # Side by side, each for a bounded number of inputs or of seconds (the OFX
  # harness runs libofx, which is slow to start on every input).
  pids=()
  names=()
  for f in build/fuzz/fuzz/fuzz_*; do
    [ -f "$f" ] && [ -x "$f" ] || continue
    name=$(basename "$f")
    corpus="build/fuzz/corpus-$name"
    mkdir -p "$corpus"
    [ -d "fuzz/seeds/$name" ] && cp -r "fuzz/seeds/$name/." "$corpus/"
    # A run that crashes inside libofx leaves libofx's copy of the input in the temporary folder.
    mkdir -p "build/fuzz/tmp-$name"
    TMPDIR="$PWD/build/fuzz/tmp-$name" "$f" -runs=200000 -max_total_time=45 -max_len=4096 -artifact_prefix="build/fuzz/$name-" "$corpus" \
      >/dev/null 2>"build/fuzz/$name.log" &
    pids+=($!)
    names+=("$name")
  done
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" ||
      { echo "fuzzer ${names[$i]} failed:"; tail -n 40 "build/fuzz/${names[$i]}.log"; status=1; }
  done
fi
exit $status
