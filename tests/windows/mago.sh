#!/usr/bin/env bash
# The Windows wizard's window under Wine, used as a maker uses it: it opens with its controls;
# "Seleziona immagine" opens Windows' file dialog, where the photo's path is typed; the preview
# shows the fitted photo and the size label its size; "Crea puzzle" writes MyPuzzle.exe beside the
# wizard and says so; the window's close command (Alt+F4; Esc does not end the wizard) ends it with
# status 0. The screenshot, with the preview, is left as SCREENSHOT.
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
info=$(xwininfo -id "$id")
X=$(sed -n "s/.*Absolute upper-left X: *//p" <<<"$info") Y=$(sed -n "s/.*Absolute upper-left Y: *//p" <<<"$info")
# The map is written by a Windows program: its lines end in CR LF.
centro() { read -r _ x y w h < <(grep "^$1 " controlli.txt | tr -d '\r'); echo "$((X + x + w / 2)) $((Y + y + h / 2))"; }

convert -size 500x400 plasma:fractal -seed 5 foto.jpg
xdotool mousemove $(centro cmdAdd) click 1
dialogo=
for _ in $(seq 100); do
  # Its title in the wizard's language: Windows' display language when LANG is not set.
  dialogo=$(xdotool search --onlyvisible --name "^(Seleziona l'immagine per il puzzle|Select the picture for the puzzle)$" \
    2>/dev/null | head -1 || true)
  [ -n "$dialogo" ] && break
  sleep 0.2
done
[ -n "$dialogo" ] || { echo "FAIL: \"Seleziona immagine\" opened no file dialog" >&2; exit 1; }
sleep 1
# The dialog's name box has the focus: a whole path there opens that file.
xdotool type --delay 30 "$(winepath -w "$work/foto.jpg")"
xdotool key Return
# The preview shows the photo: many colours where the empty preview is one.
read -r _ ax ay aw ah < <(grep '^picAnteprima ' controlli.txt | tr -d '\r')
colori=0
for _ in $(seq 100); do
  import -window root "$schermata"
  colori=$(convert "$schermata" -crop "${aw}x${ah}+$((X + ax))+$((Y + ay))" +repage -format %k info:)
  [ "$colori" -gt 500 ] && break
  sleep 0.2
done
[ "$colori" -gt 500 ] || { echo "FAIL: the preview shows $colori colours, not the photo" >&2; fail=1; }

xdotool mousemove $(centro cmdCreate) click 1
for _ in $(seq 100); do [ -f MyPuzzle.exe ] && [ "$(xdotool search --onlyvisible --name "^Mosaiquarium$" 2>/dev/null | wc -l)" -ge 2 ] && break; sleep 0.2; done
[ -f MyPuzzle.exe ] || { echo "FAIL: \"Crea puzzle\" wrote no MyPuzzle.exe" >&2; fail=1; }
[ "$(xdotool search --onlyvisible --name "^Mosaiquarium$" 2>/dev/null | wc -l)" -ge 2 ] ||
  { echo "FAIL: no closing message after \"Crea puzzle\"" >&2; fail=1; }
xdotool key Return
sleep 1
xdotool key --window "$id" alt+F4
stato=0
for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
kill -0 $pid 2>/dev/null && { echo "FAIL: Alt+F4 did not close the wizard" >&2; kill $pid; fail=1; }
wait $pid || stato=$?
[ "$stato" = 0 ] || { echo "FAIL: the wizard ended with status $stato" >&2; fail=1; }
echo "mosaiquarium.exe: the photo chosen in the file dialog, its preview ($colori colours), MyPuzzle.exe written, status $stato; screenshot $schermata"
exit $fail
