#!/bin/sh
# Installs the Debian packages the build and the tests need, only those that
# are missing. Safe to run again.
set -eu

packages="g++ cmake ninja-build libicu-dev libpugixml-dev zlib1g-dev libopenjp2-7-dev
libgtest-dev libgmock-dev libbenchmark-dev binutils-mingw-w64-i686 llvm icnsutils libopenjp2-tools libxml2-utils
clang libclang-rt-14-dev libgumbo-dev libpng-dev ccache mold libxml2-dev libxml2-doc bash-doc python3-html5lib python3-lxml tidy"

missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -n "$missing" ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  # shellcheck disable=SC2086
  $sudo apt-get install -y -q $missing
fi

# Node's documentation, real pages full of highlighted code samples, is left
# out where a nodejs from another source is installed: Debian's package would
# remove it.
if ! dpkg-query -W -f='${Status}' nodejs-doc 2>/dev/null | grep -q "install ok installed"; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-remove nodejs-doc ||
    echo "setup.sh: nodejs-doc left out: it would remove the installed nodejs" >&2
fi
