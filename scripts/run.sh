#!/bin/sh
# Builds the system (Release) and runs the stand-alone translation manager
# unattended on a scratch copy of the example project (examples/project/):
# "-I" brings every translation file of the project up to date, then "-E"
# makes a pseudo-translation build and updates again. Prints each exit code,
# the log both runs append to, and the files written per language.
set -eu
cd "$(dirname "$0")/.."
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKVW_TESTS=OFF
cmake --build "$build"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -R examples/project/. "$scratch"
# The manager's settings go to a registry of the run's own. "-E" runs in
# translator mode, whose settings say how an untranslated form text is
# pseudo-translated: here it is put in brackets.
export KVW_REGISTRY="$scratch/registry.reg"
printf '%s\r\n\r\n%s\r\n%s\r\n\r\n' 'Windows Registry Editor Version 5.00' \
  '[HKEY_CURRENT_USER\Software\Ondrelle\RQV\16.01\EggFormat]' '"UnTranslated.MFM"="[%s]"' >"$KVW_REGISTRY"
project="$scratch/Demo.kvwproj"
failed=0
for mode in -I -E; do
  status=0
  "$build/bin/uvotm" "$mode" "$project" || status=$?
  echo "uvotm $mode Demo.kvwproj: exit code $status"
  [ "$status" -eq 0 ] || failed=1
done

echo
echo "--- log.txt ---"
tr -d '\r' <"$scratch/log.txt"
for lang in DEU FRA; do
  echo
  echo "--- written for $lang ---"
  (cd "$scratch/$lang" && find . -type f | sort | sed 's|^\./||')
done
echo
echo "--- DEU/forms/About.mfm, the translated form after -E ---"
tr -d '\r' <"$scratch/DEU/forms/About.mfm"
exit "$failed"
