#!/bin/sh
# Checks the include layers and that every header compiles on its own; builds the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (-O1, warnings as errors) and runs every one of
# them; builds the test programs that start threads with ThreadSanitizer and
# runs them; last compiles the fuzz targets where clang is installed and runs them over their seeds. Prints
# the time each stage took at the end, also when one fails.
set -eu
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
times=$(mktemp)
trap 'echo; echo "Time per stage:"; cat "$times"; rm -f "$times"' EXIT
stage() {
  name=$1
  shift
  started=$(date +%s)
  "$@"
  printf '  %-34s %6ss\n' "$name" $(($(date +%s) - started)) >>"$times"
}

stage "include layers" scripts/layercheck.sh
stage "headers alone" scripts/headercheck.sh "$jobs"

build=build/test
stage "configure (sanitizers)" cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKVW_SANITIZE=ON -DKVW_WERROR=ON
stage "build (sanitizers)" cmake --build "$build"
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
stage "tests (sanitizers)" ctest --test-dir "$build" --output-on-failure -j "$jobs"

tsan=build/tsan
stage "configure (threads)" cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKVW_TSAN=ON -DKVW_WERROR=ON
stage "build (threads)" cmake --build "$tsan" --target thread_tests
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
stage "tests (threads)" ctest --test-dir "$tsan" --output-on-failure -j "$jobs"

if command -v clang++ >/dev/null; then
  stage "fuzz targets" env KVW_JOBS="$jobs" scripts/fuzz.sh --build
else
  echo "test.sh: clang++ is not installed: the fuzz targets are not built"
fi
