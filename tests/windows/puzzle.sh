#!/usr/bin/env bash
# A Windows puzzle under Wine, as a friend starts it. What runs is either Puzzle.exe alone beside
# its picture, as the stub leaves it (`giocatore`), or Mare.exe made from the Windows payload
# (Unspool.exe, Puzzle.exe) and a picture entry (`carico`), or by the Linux wizard with --windows
# (`mago`, which writes Mare and Mare.exe). Started, it shows the player's window with the
# picture's pixels on the board, Esc on the start screen ends it with status 0, and %TEMP% is
# left as it was (a puzzle's stub unpacks there meanwhile).
#   puzzle.sh WINEPREFIX giocatore Puzzle.exe | carico payload.bin | mago mosaiquarium   (under an X server)
set -euo pipefail
export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
modo=$2 sorgente=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A 360x360 picture of smooth colours, stored losslessly, so the board must show it exactly.
convert -size 360x360 gradient:'#20c080'-'#c02040' -type TrueColor "$work/matrix.bmp"
programma=Mare.exe
case $modo in
  giocatore)
    cp "$sorgente" "$work/Puzzle.exe"
    programma=Puzzle.exe
    ;;
  carico)
    n=$(stat -c %s "$work/matrix.bmp")
    { cat "$sorgente"; printf '%-12s%-8s' matrix.bmp "$n"; cat "$work/matrix.bmp"; } >"$work/Mare.exe"
    ;;
  mago)
    # The picture as it is (--originale): the board must show its very pixels.
    XDG_DATA_HOME=$work/dati "$sorgente" --crea "$work/matrix.bmp" "$work/Mare" --windows --originale >"$work/detto"
    grep -q "Mare.exe" "$work/detto" || { echo "FAIL: the wizard did not say it wrote Mare.exe: $(cat "$work/detto")" >&2; exit 1; }
    [ -x "$work/Mare" ] || { echo "FAIL: the wizard did not write the Linux puzzle beside it" >&2; exit 1; }
    ;;
esac
temp=$(winepath -u "$(wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')" 2>/dev/null)
[ -d "$temp" ] || { echo "FAIL: Wine's %TEMP% ($temp) is not a folder" >&2; exit 1; }
prima=$(ls -A "$temp")
cd "$work"
MQ_SENZA_AUDIO=1 MQ_CONTROLLI=$work/controlli.txt wine "$programma" 2>"$work/err" & pid=$!
id=
for _ in $(seq 150); do
  id=$(xdotool search --onlyvisible --name "^Mosaiquarium$" 2>/dev/null | head -1 || true)
  [ -n "$id" ] && [ -s "$work/controlli.txt" ] && break
  sleep 0.2
done
[ -n "$id" ] || { echo "FAIL: no game window; Wine said: $(cat "$work/err")" >&2; kill $pid; exit 1; }
sleep 1.5
fail=0
durante=$(ls -A "$temp")
[ "$modo" = giocatore ] || [ "$durante" != "$prima" ] || { echo "FAIL: the puzzle unpacked nothing into %TEMP%" >&2; fail=1; }
info=$(xwininfo -id "$id")
X=$(sed -n "s/.*Absolute upper-left X: *//p" <<<"$info") Y=$(sed -n "s/.*Absolute upper-left Y: *//p" <<<"$info")
read -r _ bx by _ _ < <(grep '^picPuzzle ' "$work/controlli.txt")
# The board where the window's frame puts it (Wine draws the frame when no window manager does).
import -window root "$work/schermo.png"
diversi=-1
for dy in 0 1 2 3 4 -1 -2; do
  for dx in 0 1 2 3 4 -1 -2; do
    convert "$work/schermo.png" -crop "360x360+$((X + bx + dx))+$((Y + by + dy))" +repage "$work/tavola.png"
    d=$({ compare -metric AE "$work/tavola.png" "$work/matrix.bmp" null: 2>&1 || true; })
    if [ "$diversi" = -1 ] || [ "$d" -lt "$diversi" ]; then diversi=$d; fi
    [ "$d" = 0 ] && break 2
  done
done
[ "$diversi" = 0 ] || { echo "FAIL: the board differs from the picture in $diversi pixels at best" >&2; fail=1; }
xdotool key --window "$id" Escape
stato=0
wait $pid || stato=$?
[ "$stato" = 0 ] || { echo "FAIL: Esc on the start screen ended the puzzle with status $stato" >&2; fail=1; }
dopo=$(ls -A "$temp")
[ "$dopo" = "$prima" ] || { echo "FAIL: %TEMP% keeps: $(comm -13 <(echo "$prima") <(echo "$dopo"))" >&2; fail=1; }
echo "$programma: board $diversi pixels from the picture; status $stato; %TEMP% as before"
exit $fail
