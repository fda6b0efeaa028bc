#!/bin/sh
# Checks that no writable data is defined in two of the built libraries and
# packages. Each library binds its own data when it is linked (-Bsymbolic), so
# a variable that two of them define (an inline variable, a static member of
# a template, a function-local static of an inline function or its guard) is
# two variables at run time, one per library. Constant data (vtables, type
# information, interface IDs) may be defined in several: they compare by
# value. Prints each such symbol with the files that define it, and fails
# when there is one.
#   scripts/sharedata.sh <build folder>
set -eu
lib=${1:?usage: scripts/sharedata.sh <build folder>}/lib

for file in "$lib"/*.so "$lib"/*.qpl; do
  [ -e "$file" ] || continue
  # The writable sections by index, then the dynamic symbols defined in them.
  readelf -W -S --dyn-syms "$file" | awk -v file="${file##*/}" '
    /^ *\[ *[0-9]+\]/ {
      line = $0; sub(/^ *\[ */, "", line); split(line, f, /[] ]+/)
      if (f[2] ~ /^\.(data|bss|tdata|tbss)($|\.)/ && f[2] !~ /^\.data\.rel\.ro/) writable[f[1]] = 1
      next
    }
    $1 ~ /^[0-9]+:$/ {
      sub(/<OS specific>: /, "OS")
      if ($7 in writable && $8 != "") print $8, file
    }'
done | sort -u | awk '
  $1 == name { files = files " " $2; count++; next }
  { report(); name = $1; files = $2; count = 1 }
  END { report(); exit bad }
  function report() { if (count > 1) { print name ":" files; bad = 1 } }'
