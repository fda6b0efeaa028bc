#!/bin/sh
# Checks that every include of the project's own headers stays within the layers of
# scripts/layers.txt: prints each include that crosses them, and fails when
# there is one or when a file lies outside every rule.
#   scripts/layercheck.sh [rules]
set -eu
cd "$(dirname "$0")/.."
rules=${1:-scripts/layers.txt}

# The project's own top folders: an include of one of them in angle
# brackets would bypass the check, so it is refused.
tops=$(find . -mindepth 1 -maxdepth 1 -type d ! -name '.*' ! -name 'build*' -printf '%f\n' | sort | tr '\n' ' ')

find . \( -path './build*' -o -path ./.git \) -prune -o -type f \
  \( -name '*.h' -o -name '*.hpp' -o -name '*.inc' -o -name '*.cpp' \) -print |
  sed 's|^\./||' | sort |
  xargs grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]*/' /dev/null |
  awk -v rules="$rules" -v tops="$tops" '
    function within(path, folder) { return path == folder || index(path, folder "/") == 1 }
    # The path with "." and ".." steps taken out.
    function normalised(path,    n, i, step, out, depth, result) {
      n = split(path, step, "/")
      depth = 0
      for (i = 1; i <= n; ++i) {
        if (step[i] == "." || step[i] == "") continue
        if (step[i] == ".." && depth > 0 && out[depth] != "..") { --depth; continue }
        out[++depth] = step[i]
      }
      result = ""
      for (i = 1; i <= depth; ++i) result = result (i > 1 ? "/" : "") out[i]
      return result
    }
    BEGIN {
      while ((getline line < rules) > 0) {
        sub(/#.*/, "", line)
        if (line !~ /:/) continue
        folder = line; sub(/[[:space:]]*:.*/, "", folder)
        allowed = line; sub(/^[^:]*:/, "", allowed)
        rule[folder] = folder " " allowed
      }
      split(tops, topList, " ")
      for (i in topList) top[topList[i]] = 1
      bad = 0
    }
    {
      split($0, part, ":")
      file = part[1]; lineno = part[2]
      dir = file; sub(/\/[^\/]*$/, "", dir)
      if ($0 ~ /include[[:space:]]*</) {
        included = $0; sub(/^[^<]*</, "", included); sub(/>.*/, "", included)
        first = included; sub(/\/.*/, "", first)
        if (first in top) {
          printf "%s:%s: includes <%s>; the project'"'"'s own headers are included in quotes\n", file, lineno, included
          bad = 1
        }
        next
      }
      included = $0; sub(/^[^"]*"/, "", included); sub(/".*/, "", included)
      # A path that starts from "." or ".." is found beside the including file.
      if (included ~ /^\.\.?\//) included = dir "/" included
      included = normalised(included)
      key = ""
      for (folder in rule)
        if (within(dir, folder) && length(folder) > length(key)) key = folder
      # A folder whose sub-folders have rules of their own covers only its own
      # files and their tests: a new sub-folder needs a rule of its own.
      if (key != "" && dir != key) {
        below = substr(dir, length(key) + 2); sub(/\/.*/, "", below)
        if (below != "tests")
          for (folder in rule)
            if (index(folder, key "/") == 1) { key = ""; break }
      }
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
