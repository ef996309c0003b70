#!/usr/bin/env bash
# The X server every window test runs under (scripts/con-xvfb):
# - a program that opens the display while other clients come and go always gets it (a server
#   that reset when its last client left dropped about one connection in a hundred here, so
#   600 connections find the fault all but always);
# - the command's status comes back.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
con=$top/scripts/con-xvfb
fail() { echo "FAIL: $*" >&2; exit 1; }

# Four clients at a time, each opening and closing the display 150 times.
falliti=$("$con" 1024x768x24 bash -c '
  for j in 1 2 3 4; do
    ( f=0; for i in $(seq 150); do xdotool getmouselocation >/dev/null 2>&1 || f=$((f + 1)); done; echo $f ) &
  done | awk "{ s += \$1 } END { print s }"')
[ "$falliti" = 0 ] || fail "$falliti connections of 600 found no display"

stato=0
"$con" 320x240x24 sh -c 'exit 7' || stato=$?
[ $stato = 7 ] || fail "the command's status 7 came back as $stato"

echo "con-xvfb: 600 connections among clients coming and going; the status comes back"
