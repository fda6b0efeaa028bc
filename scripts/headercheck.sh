#!/bin/sh
# Compiles every header of the project on its own (one syntax-only unit a
# header), so a header that leans on what its includers happened to include
# before it fails here; the unity build, eight sources to a unit, would hide
# it. A test's headers get what the build gives every test source: the paths
# header included first and the names of the paths the tests are given
# (kvw_test_paths in the CMakeLists).
#   scripts/headercheck.sh [jobs [header ...]]
set -eu
cd "$(dirname "$0")/.."
jobs=${1:-4}
CXX=${CXX:-g++}
FLAGS="-std=c++20 -fsyntax-only -I. -I/usr/include/openjpeg-2.5 -isystem /usr/include/libxml2"
PATHS=$(find . -path './build*' -prune -o -name CMakeLists.txt -print | xargs perl -0777 -ne \
  'while (/kvw_test_paths\(\s*\S+((?:\s+[A-Z][A-Z0-9_]*\s+"[^"]*")+)\s*\)/g) { my $p = $1; print "$1\n" while $p =~ /([A-Z][A-Z0-9_]*)\s+"/g }' |
  sort -u | sed 's/.*/-D&=::testing::BuildPath("&")/' | tr '\n' ' ')
export CXX FLAGS PATHS

# shellcheck disable=SC2016
one='
  extra=""
  case "$1" in */tests/*) extra="-include testing/buildpaths.h $PATHS" ;; esac
  if ! out=$(printf "#include \"%s\"\n" "$1" | $CXX $FLAGS $extra -x c++ - -o /dev/null 2>&1) || [ -n "$out" ]; then
    printf "%s does not compile on its own:\n%s\n" "$1" "$(printf "%s\n" "$out" | grep -m3 -E "error|warning")"
    exit 1
  fi'

if [ $# -gt 1 ]; then
  shift
  printf '%s\n' "$@"
else
  find . \( -path './build*' -o -path ./.git \) -prune -o -type f \( -name '*.h' -o -name '*.hpp' \) -print |
    sed 's|^\./||' | sort
fi | xargs -P "$jobs" -n 1 sh -c "$one" _
