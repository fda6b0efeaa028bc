#!/bin/sh
# Rebuilds the binary forms of the example project from their texts:
# forms/<Name>.txt becomes forms/<Name>.mfm. The converter is built with the
# system; give its path when it is not in the Release build folder.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
convert=${1:-$here/../../build/release/examples/mfmconvert}
for text in "$here"/forms/*.txt; do
  "$convert" "$text" "${text%.txt}.mfm"
done
