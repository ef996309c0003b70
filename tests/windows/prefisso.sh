#!/usr/bin/env bash
# The Wine prefix of a test run: `crea` makes it fresh (Wine's first start, without a display),
# `rimuovi` stops its server and removes it.
#   prefisso.sh crea|rimuovi FOLDER
set -euo pipefail
azione=$1 prefisso=$2
export WINEPREFIX=$prefisso WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
case $azione in
  crea)
    rm -rf "$prefisso"
    DISPLAY= wineboot -i >/dev/null 2>&1
    wineserver -w
    [ -f "$prefisso/system.reg" ] || { echo "wineboot made no prefix in $prefisso" >&2; exit 1; }
    ;;
  rimuovi)
    wineserver -k 2>/dev/null || true
    rm -rf "$prefisso"
    ;;
esac
