#!/usr/bin/env bash
# The Windows file layer under Wine (programmi/prova_file.cpp), in a folder whose name has
# accents; the records file it writes is looked at from here too: in %APPDATA%, in UTF-8.
#   file.sh WINEPREFIX prova_file.exe
set -euo pipefail
export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=it_IT.UTF-8 LC_ALL=it_IT.UTF-8
work=$(mktemp -d)
# Nothing of the prefix keeps running into the next test, bound to this test's display.
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/Cartella è ü"
cp "$2" "$work/prova_file.exe"
appdata=$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')" 2>/dev/null)
rm -f "$appdata/Mosaiquarium.sco"
cd "$work"
DISPLAY= wine prova_file.exe "$(winepath -w "$work/Cartella è ü")"
grep -q "^0=Zoë Müller" "$appdata/Mosaiquarium.sco" || {
  echo "FAIL: the records file in %APPDATA% does not hold the name in UTF-8: $(cat "$appdata/Mosaiquarium.sco")" >&2
  exit 1
}
[ -f "$work/Cartella è ü/Perché.ini" ] && [ -f "$work/Cartella è ü/Città.txt" ] || {
  echo "FAIL: the files with accents are not where their names say: $(ls "$work/Cartella è ü")" >&2
  exit 1
}
