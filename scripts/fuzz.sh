#!/bin/sh
# Builds the libFuzzer targets with clang and the sanitizers, then runs each
# for the given number of seconds (default 600), seeded with the test
# fixtures; the page targets also with real pages under /usr/share/doc cut
# into slices. New inputs go to build/fuzz/corpus/<target>; crashes are left
# in build/fuzz/. With --build it builds them and runs each once over its seeds
# only (as CI does), so an input that once stopped a target stops the build.
#   scripts/fuzz.sh [seconds] [target...]
#   scripts/fuzz.sh --build [target...]
# KVW_JOBS bounds the build's parallel jobs (default: half the processors).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"
build_only=false
if [ "${1:-}" = "--build" ]; then
  build_only=true
  shift
fi
seconds=600
if ! $build_only && [ $# -gt 0 ]; then
  seconds=$1
  shift
fi
targets=${*:-fuzz_exeimage fuzz_legacyrepository fuzz_resjoin fuzz_xmlload fuzz_xliffscan fuzz_utf8 fuzz_textscan fuzz_formbinary fuzz_formtext fuzz_htmledit fuzz_markup fuzz_designroundtrip fuzz_formatdocument}
processors=$(nproc 2>/dev/null || echo 2)
jobs=${KVW_JOBS:-$(( processors > 1 ? processors / 2 : 1 ))}

command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is needed (scripts/setup.sh installs it)" >&2; exit 1; }
# Line tables are all a crash's stack needs, and much cheaper to compile than
# full debugging information.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
  -DKVW_SANITIZE=ON -DKVW_TESTS=OFF -DKVW_FUZZ=ON
# shellcheck disable=SC2086
cmake --build "$build" -j "$jobs" --target $targets

seeds() {
  case "$1" in
    fuzz_exeimage) echo "$root/translation/model/tests/fixtures/exe" ;;
    fuzz_legacyrepository) echo "$root/fuzz/seeds/fuzz_legacyrepository" ;;
    fuzz_resjoin) echo "$root/restools/linker/tests/fixtures $root/fuzz/seeds/resjoin" ;;
    fuzz_xmlload) echo "$root/fuzz/seeds/fuzz_xmlload" ;;
    fuzz_xliffscan) echo "$root/fuzz/seeds/fuzz_xliffscan" ;;
    fuzz_utf8) echo "$root/fuzz/seeds/fuzz_utf8" ;;
    fuzz_textscan) echo "$root/fuzz/seeds/fuzz_textscan" ;;
    fuzz_formbinary) echo "$root/fuzz/seeds/fuzz_formbinary" ;;
    fuzz_formtext) echo "$root/fuzz/seeds/fuzz_formtext" ;;
    fuzz_htmledit) echo "$root/fuzz/seeds/fuzz_htmledit" ;;
    fuzz_markup) echo "$root/fuzz/seeds/fuzz_markup" ;;
    fuzz_designroundtrip) echo "$root/fuzz/seeds/fuzz_designroundtrip" ;;
    fuzz_formatdocument) echo "$root/fuzz/seeds/fuzz_formatdocument" ;;
  esac
}

# The targets that take a page start from real ones too. A whole page runs at
# a few inputs a second, so each is cut at line ends into slices of at most
# 2 KB, of which at most eight a page are kept, spread over it. Made once.
slices="$build/slices"
page_slices() {
  case "$1" in
    fuzz_designroundtrip | fuzz_formatdocument) ;;
    *) return ;;
  esac
  if [ ! -d "$slices" ]; then
    rm -rf "$slices.new"
    mkdir -p "$slices.new"
    find /usr/share/doc -type f \( -name '*.html' -o -name '*.htm' \) | sort | {
      number=0
      while IFS= read -r page; do
        number=$((number + 1))
        split -C 2048 -a 4 -d "$page" "$slices.new/cut."
        count=$(find "$slices.new" -name 'cut.*' | wc -l)
        step=$(((count + 7) / 8))
        for piece in "$slices.new"/cut.*; do
          index=$((1${piece##*.} - 10000))
          if [ $((index % step)) -eq 0 ]; then mv "$piece" "$slices.new/$number.$index.html"; else rm "$piece"; fi
        done
      done
    }
    mv "$slices.new" "$slices"
  fi
  echo "$slices"
}

if $build_only; then
  for target in $targets; do
    dirs=$(seeds "$target")
    [ -n "$dirs" ] || continue
    # shellcheck disable=SC2086
    (cd "$build" && "$build/fuzz/$target" -runs=0 -rss_limit_mb=2048 -timeout=10 $dirs >"$build/$target.seeds.log" 2>&1) ||
      { tail -n 30 "$build/$target.seeds.log" >&2; echo "fuzz.sh: $target stops on one of its seeds" >&2; exit 1; }
  done
  exit 0
fi

for target in $targets; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target for ${seconds}s"
  (cd "$build" && "$build/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
    "$corpus" $(seeds "$target") $(page_slices "$target"))
done
