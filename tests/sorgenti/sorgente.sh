#!/usr/bin/env bash
# scripts/sorgente gives a source only once its extracted tree has the pinned tree id; a wrong
# one, or none anywhere, stops it with a message that names the source, the pin and where it
# looked, and leaves nothing in the cache. Nothing is downloaded: every case has a tarball in the
# cache or in MQ_SOURCES, and where none has, the download fails as it does without internet.
#   sorgente.sh SCRIPT GIFLIB_FOLDER     (the build's checked giflib)
set -euo pipefail
script=$1 buono=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pin=$(sed -n 's/^ *tree=//p' "$script" | head -1)
[ ${#pin} = 40 ] || { echo "FAIL: no pin read from $script" >&2; exit 1; }

# Tarballs as upstream's: the checked tree itself, the same with one byte more, and no tarball.
mkdir -p "$work/t/giflib-5.2.1" "$work/buono" "$work/altro" "$work/rotto"
cp -a "$buono/." "$work/t/giflib-5.2.1/"
tar -czf "$work/buono/giflib-5.2.1.tar.gz" -C "$work/t" giflib-5.2.1
echo >>"$work/t/giflib-5.2.1/dgif_lib.c"
tar -czf "$work/altro/giflib-5.2.1.tar.gz" -C "$work/t" giflib-5.2.1
echo "non un archivio" >"$work/rotto/giflib-5.2.1.tar.gz"

# case: a fresh cache seeded with `in_cache` (a folder of tarballs, or -), MQ_SOURCES, the
# expected status, and what standard error must say (a grep -F pattern per line).
check() {
  local name=$1 in_cache=$2 sources=$3 want=$4 status=0
  shift 4
  local cache=$work/cache-${name// /-}
  mkdir -p "$cache/sources"
  [ "$in_cache" = - ] || cp "$in_cache"/* "$cache/sources/"
  MQ_CACHE=$cache MQ_SOURCES=$sources "$script" giflib >"$work/out" 2>"$work/err" || status=$?
  [ "$status" = "$want" ] || fail "$name: status $status, expected $want ($(cat "$work/err"))"
  local p
  for p in "$@"; do grep -qF -- "$p" "$work/err" || fail "$name: standard error does not say '$p': $(cat "$work/err")"; done
  if [ "$want" = 0 ]; then
    [ "$(cat "$work/out")" = "$cache/sources/giflib-5.2.1" ] || fail "$name: printed '$(cat "$work/out")'"
    cmp -s "$cache/sources/giflib-5.2.1/dgif_lib.c" "$buono/dgif_lib.c" || fail "$name: the given tree is not the source"
  else
    [ ! -s "$work/out" ] || fail "$name: printed a folder: $(cat "$work/out")"
    local left
    left=$(cd "$cache/sources" && ls -A | grep -v '\.lock$' | grep -vx "giflib-5.2.1.tar.gz" || true)
    [ -z "$left" ] || fail "$name: left in the cache: $left"
  fi
  echo "$name: status $status"
}

check "from MQ_SOURCES" - "$work/buono" 0
check "from the cache" "$work/buono" "$work/rotto" 0
check "another tree in MQ_SOURCES" - "$work/altro" 1 \
  "giflib 5.2.1 from $work/altro/giflib-5.2.1.tar.gz does not match its pin" "the pin is tree $pin" "MQ_SOURCES=$work/altro"
check "not a tarball in the cache" "$work/rotto" "$work/buono" 1 \
  "giflib 5.2.1 from $work/cache-not-a-tarball-in-the-cache/sources/giflib-5.2.1.tar.gz is not a readable tarball" \
  "the pin is tree $pin" "the source cache $work/cache-not-a-tarball-in-the-cache/sources"

# No tarball in the cache nor in MQ_SOURCES, and no internet (a curl that cannot connect).
mkdir -p "$work/bin" "$work/vuoto"
printf '#!/bin/sh\necho "curl: (6) Could not resolve host" >&2\nexit 6\n' >"$work/bin/curl"
chmod +x "$work/bin/curl"
PATH=$work/bin:$PATH check "found nowhere" - "$work/vuoto" 1 \
  "giflib 5.2.1 (giflib-5.2.1.tar.gz, pinned to tree $pin" "was found nowhere" \
  "the source cache $work/cache-found-nowhere/sources" "MQ_SOURCES=$work/vuoto" "upstream, https://"

# A tree in the cache is checked again on each call: one changed there is made again from its tarball.
cache=$work/cache-from-MQ_SOURCES
echo >>"$cache/sources/giflib-5.2.1/gif_lib.h"
out=$(MQ_CACHE=$cache MQ_SOURCES=$work/buono "$script" giflib 2>"$work/err") || fail "changed in the cache: status $?"
grep -q "no longer matches its pin" "$work/err" || fail "changed in the cache: not said: $(cat "$work/err")"
cmp -s "$out/gif_lib.h" "$buono/gif_lib.h" || fail "changed in the cache: the changed tree was given"
exit $((failures > 0))
