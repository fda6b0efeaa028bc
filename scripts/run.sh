#!/bin/sh
# Builds the system (Release) and runs its example program.
set -eu
cd "$(dirname "$0")/.."
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKVW_TESTS=OFF
cmake --build "$build"
"$build/examples/kvwexample" "$@"
