#!/bin/sh
# Checks the include layers, builds the tests (Debug, AddressSanitizer and
# UndefinedBehaviorSanitizer, warnings as errors) and runs every one of them,
# then compiles the fuzz targets where clang is installed.
set -eu
cd "$(dirname "$0")/.."
scripts/layercheck.sh
build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKVW_SANITIZE=ON -DKVW_WERROR=ON
cmake --build "$build"
jobs=$(nproc 2>/dev/null || echo 2)
ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$build" --output-on-failure -j "$jobs"
if command -v clang++ >/dev/null; then
  scripts/fuzz.sh --build
else
  echo "test.sh: clang++ is not installed: the fuzz targets are not built"
fi
