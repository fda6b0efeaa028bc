#!/bin/sh
# Builds the tests (Debug, AddressSanitizer and UndefinedBehaviorSanitizer,
# warnings as errors) and runs every one of them.
set -eu
cd "$(dirname "$0")/.."
build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKVW_SANITIZE=ON -DKVW_WERROR=ON
cmake --build "$build"
jobs=$(nproc 2>/dev/null || echo 2)
ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$build" --output-on-failure -j "$jobs"
