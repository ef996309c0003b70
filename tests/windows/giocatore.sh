#!/usr/bin/env bash
# Puzzle.exe under Wine, beside a picture as the stub leaves it: the window shows the picture's
# pixels on the board, and Esc on the start screen ends the program with status 0.
#   giocatore.sh WINEPREFIX Puzzle.exe          (under an X server)
set -euo pipefail
export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
puzzle=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/gioco"
cp "$puzzle" "$work/gioco/Puzzle.exe"
# A 360x360 picture of smooth colours, stored losslessly, so the board must show it exactly.
convert -size 360x360 gradient:'#f08020'-'#2040c0' -type TrueColor "$work/gioco/matrix.bmp"
cd "$work/gioco"
MQ_SENZA_AUDIO=1 MQ_CONTROLLI=$work/controlli.txt wine Puzzle.exe 2>"$work/err" & pid=$!
id=
for _ in $(seq 150); do
  id=$(xdotool search --onlyvisible --name "^Mosaiquarium$" 2>/dev/null | head -1 || true)
  [ -n "$id" ] && [ -s "$work/controlli.txt" ] && break
  sleep 0.2
done
[ -n "$id" ] || { echo "FAIL: no game window; Wine said: $(cat "$work/err")" >&2; kill $pid; exit 1; }
sleep 1.5
info=$(xwininfo -id "$id")
X=$(sed -n "s/.*Absolute upper-left X: *//p" <<<"$info") Y=$(sed -n "s/.*Absolute upper-left Y: *//p" <<<"$info")
WIDTH=$(sed -n "s/.*Width: *//p" <<<"$info") HEIGHT=$(sed -n "s/.*Height: *//p" <<<"$info")
read -r _ bx by bw bh < <(grep '^picPuzzle ' "$work/controlli.txt")
# The board where the window's frame puts it: Wine draws the frame itself when no window manager
# does, so the client area's offset inside the X window is searched for, a few pixels either way.
import -window root "$work/schermo.png"
diversi=-1
for dy in 0 1 2 3 4 -1 -2; do
  for dx in 0 1 2 3 4 -1 -2; do
    convert "$work/schermo.png" -crop "360x360+$((X + bx + dx))+$((Y + by + dy))" +repage "$work/tavola.png"
    d=$({ compare -metric AE "$work/tavola.png" "$work/gioco/matrix.bmp" null: 2>&1 || true; })
    if [ "$diversi" = -1 ] || [ "$d" -lt "$diversi" ]; then diversi=$d scarto="$dx,$dy"; fi
    [ "$d" = 0 ] && break 2
  done
done
fail=0
[ "$diversi" = 0 ] || { echo "FAIL: the board differs from the picture in $diversi pixels at best (window at $X,$Y, board at $bx,$by)" >&2; fail=1; }
xdotool key --window "$id" Escape
stato=0
wait $pid || stato=$?
[ "$stato" = 0 ] || { echo "FAIL: Esc on the start screen ended the player with status $stato" >&2; fail=1; }
echo "window ${WIDTH}x$HEIGHT at $X,$Y; board at $bx,$by (+$scarto inside the frame): $diversi pixels differ; status $stato"
exit $fail
