#!/bin/sh
# Checks that every quoted include stays within the layers of
# scripts/layers.txt: prints each include that crosses them, and fails when
# there is one or when a file lies outside every rule.
#   scripts/layercheck.sh [rules]
set -eu
cd "$(dirname "$0")/.."
rules=${1:-scripts/layers.txt}

find . \( -path './build*' -o -path ./.git \) -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print |
  sed 's|^\./||' | sort |
  xargs grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*/' /dev/null |
  awk -v rules="$rules" '
    function within(path, folder) { return path == folder || index(path, folder "/") == 1 }
    BEGIN {
      while ((getline line < rules) > 0) {
        sub(/#.*/, "", line)
        if (line !~ /:/) continue
        folder = line; sub(/[[:space:]]*:.*/, "", folder)
        allowed = line; sub(/^[^:]*:/, "", allowed)
        rule[folder] = folder " " allowed
      }
      bad = 0
    }
    {
      split($0, part, ":")
      file = part[1]; lineno = part[2]
      included = $0; sub(/^[^"]*"/, "", included); sub(/".*/, "", included)
      dir = file; sub(/\/[^\/]*$/, "", dir)
      key = ""
      for (folder in rule)
        if (within(dir, folder) && length(folder) > length(key)) key = folder
      if (key == "") {
        printf "%s: no layer rule in %s for its folder\n", file, rules
        bad = 1
        next
      }
      allowed = rule[key]
      if (dir ~ /(^|\/)tests(\/|$)/) allowed = allowed " testing"
      n = split(allowed, folders, " ")
      ok = 0
      for (i = 1; i <= n; ++i)
        if (within(included, folders[i])) ok = 1
      if (!ok) {
        printf "%s:%s: includes \"%s\"; %s may include only from: %s\n", file, lineno, included, key, allowed
        bad = 1
      }
    }
    END { exit bad }'
