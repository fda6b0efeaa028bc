#!/bin/sh
# Builds the libFuzzer targets with clang and runs each for the given number
# of seconds (default 600), seeded with the test fixtures. New inputs go to
# build-fuzz/corpus/<target>; crashes are left in build-fuzz/.
#   scripts/fuzz.sh [seconds] [target...]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds=${1:-600}
[ $# -gt 0 ] && shift
targets=${*:-fuzz_exeimage fuzz_legacyrepository fuzz_resjoin fuzz_xmlload}

command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is needed (apt-get install clang)" >&2; exit 1; }
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DKVW_SANITIZE=ON -DKVW_TESTS=OFF -DKVW_FUZZ=ON
ninja -C "$build" $targets

seeds() {
  case "$1" in
    fuzz_exeimage) echo "$root/translation/model/tests/fixtures/exe" ;;
    fuzz_legacyrepository) echo "$root/fuzz/seeds/fuzz_legacyrepository" ;;
    fuzz_resjoin) echo "$root/restools/linker/tests/fixtures $root/fuzz/seeds/resjoin" ;;
    fuzz_xmlload) echo "$root/fuzz/seeds/fuzz_xmlload" ;;
  esac
}

for target in $targets; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target for ${seconds}s"
  (cd "$build" && "$build/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
    "$corpus" $(seeds "$target"))
done
