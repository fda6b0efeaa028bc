#!/bin/sh
# Builds the benchmarks (Release) and runs every one of them; arguments go to
# each benchmark program (for example --benchmark_filter=936).
set -eu
cd "$(dirname "$0")/.."
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKVW_BENCH=ON -DKVW_TESTS=OFF
cmake --build "$build"
programs=$(find "$build" -type f -name '*_bench' -perm -u+x | sort)
if [ -z "$programs" ]; then
  echo "No benchmark was built: is Google Benchmark (libbenchmark-dev) installed?" >&2
  exit 1
fi
for program in $programs; do
  echo "== $program"
  "$program" "$@"
done
