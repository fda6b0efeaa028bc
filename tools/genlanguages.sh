#!/bin/sh
# Regenerates platform/win/languagetable.inc, the checked-in system languages
# with their three-letter abbreviations, from the checked-in locale table. It
# is not part of the build: rerun it by hand after tools/genlocales.sh or a
# change to tools/genlanguages.cpp, then review the difference and check it in:
#
#   tools/genlanguages.sh
set -eu
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O1 -Wall -Wextra -Werror -I. tools/genlanguages.cpp -o "$work/genlanguages"
"$work/genlanguages" >"$work/languagetable.inc"
mv "$work/languagetable.inc" platform/win/languagetable.inc
