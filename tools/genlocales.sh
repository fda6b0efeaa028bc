#!/bin/sh
# Regenerates platform/win/localetable.inc, the checked-in rows of the locale
# table, from the ICU installed here (libicu-dev). It is not part of the
# build: rerun it by hand after changing tools/genlocales.cpp or to take a
# newer ICU, then review the difference and check it in:
#
#   tools/genlocales.sh
set -eu
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O1 -Wall -Wextra -Werror tools/genlocales.cpp -o "$work/genlocales" $(pkg-config --cflags --libs icu-uc)
"$work/genlocales" >"$work/localetable.inc"
mv "$work/localetable.inc" platform/win/localetable.inc
