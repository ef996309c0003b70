#!/usr/bin/env bash
# The Windows wizard's window under Wine: it opens, lays out its controls, and closes with status 0
# by the window's close command (Alt+F4; Esc does not end the wizard). The screenshot is left as
# SCREENSHOT.
#   mago.sh WINEPREFIX mosaiquarium.exe SCREENSHOT   (under an X server)
set -euo pipefail
source "$(dirname "$0")/finestra.sh"
export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
programma=$2 schermata=$3
work=$(mktemp -d)
# Nothing of the prefix keeps running into the next test, bound to this test's display.
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$programma" "$work/mosaiquarium.exe"
cd "$work"
MQ_CONTROLLI=$work/controlli.txt wine mosaiquarium.exe 2>"$work/err" & pid=$!
finestra_di $pid wizard
fail=0
for c in cmdAdd ExeName cmdBrowse cmdCreate cmdCancel picAnteprima; do
  grep -q "^$c " controlli.txt || { echo "FAIL: the window has no $c" >&2; fail=1; }
done
import -window root "$schermata"
# A window drawn, not a blank screen: its grey, its texts and its pictures.
colori=$(convert "$schermata" -format %k info:)
[ "$colori" -gt 16 ] || { echo "FAIL: the screen shows $colori colours only" >&2; fail=1; }
xdotool key --window "$id" alt+F4
stato=0
for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
kill -0 $pid 2>/dev/null && { echo "FAIL: Alt+F4 did not close the wizard" >&2; kill $pid; fail=1; }
wait $pid || stato=$?
[ "$stato" = 0 ] || { echo "FAIL: the wizard ended with status $stato" >&2; fail=1; }
echo "mosaiquarium.exe: window with its controls ($colori colours), status $stato; screenshot $schermata"
exit $fail
