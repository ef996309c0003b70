#!/usr/bin/env bash
# Fails when the program needs a shared library that a plain graphical desktop may not have.
set -euo pipefail
allowed='^(libc|libm|libdl|libpthread|librt|ld-linux.*|libX11|libXext|libXft|libXrender|libXcursor|libXfixes|libXinerama|libxcb|libXau|libXdmcp|libfontconfig|libfreetype)\.so'
bad=0
while read -r lib; do
  if ! [[ $lib =~ $allowed ]]; then echo "not allowed: $lib"; bad=1; fi
done < <(readelf -d "$1" | sed -n 's/.*NEEDED.*\[\(.*\)\]/\1/p')
ldd "$1" | grep -q 'not found' && { echo "missing libraries:"; ldd "$1" | grep 'not found'; bad=1; }
exit $bad
