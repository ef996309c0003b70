#!/usr/bin/env bash
# A Windows puzzle under Wine, as a friend starts it. What runs is either Puzzle.exe alone beside
# its picture, as the stub leaves it (`giocatore`), or Mare.exe made from the Windows payload
# (Unspool.exe, Puzzle.exe) and a picture entry (`carico`), or by the Linux wizard with --windows
# (`mago`, which writes Mare and Mare.exe), or by the Windows wizard under Wine with --linux
# (`mago-windows`, which writes Màre.exe and Màre: a name with an accent, through Windows' own
# command line). Started, it shows the player's window with the
# picture's pixels on the board, Esc on the start screen ends it with status 0, and %TEMP% is
# left as it was (a puzzle's stub unpacks there meanwhile).
#   puzzle.sh WINEPREFIX giocatore Puzzle.exe | carico payload.bin | mago mosaiquarium
#             | mago-windows mosaiquarium.exe LINUX_PAYLOAD      (under an X server)
set -euo pipefail
source "$(dirname "$0")/finestra.sh"
export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
modo=$2 sorgente=$3 linux=${4:-}
work=$(mktemp -d)
# Nothing of the prefix keeps running into the next test, bound to this test's display.
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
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
    # A Linux puzzle named like a Windows program keeps its own file: the Windows one is beside it.
    XDG_DATA_HOME=$work/dati "$sorgente" --crea "$work/matrix.bmp" "$work/Doppio.exe" --windows >/dev/null
    head -c 4 "$work/Doppio.exe" | grep -q ELF && head -c 2 "$work/Doppio.exe.exe" | grep -q MZ ||
      { echo "FAIL: Doppio.exe is not the Linux puzzle beside the Windows Doppio.exe.exe" >&2; exit 1; }
    ;;
  mago-windows)
    programma=Màre.exe
    # The accented names pass through Wine as UTF-8.
    export LC_ALL=C.UTF-8
    # Wine hands the arguments over as Windows' command line, in UTF-16.
    wine "$sorgente" --crea "$work/matrix.bmp" "$work/Màre" --linux --originale >"$work/detto" 2>"$work/err" || {
      echo "FAIL: the Windows wizard failed: $(cat "$work/detto" "$work/err")" >&2
      exit 1
    }
    grep -q "Màre.exe" "$work/detto" || { echo "FAIL: the wizard did not say it wrote Màre.exe: $(cat "$work/detto")" >&2; exit 1; }
    [ -f "$work/Màre.exe" ] || { echo "FAIL: the Windows wizard wrote no Màre.exe" >&2; exit 1; }
    # The puzzle for Linux beside it: the Linux payload, then the picture's entry.
    n=$(stat -c %s "$linux")
    cmp -s -n "$n" "$linux" "$work/Màre" || { echo "FAIL: Màre does not start with the Linux payload" >&2; exit 1; }
    [ "$(stat -c %s "$work/Màre")" = $((n + 20 + $(stat -c %s "$work/matrix.bmp"))) ] ||
      { echo "FAIL: Màre is not the Linux payload and the picture's entry" >&2; exit 1; }
    # A photo fitted to the board (the default), and the web page, as on Linux.
    convert -size 640x480 plasma:fractal -seed 7 "$work/foto.jpg"
    wine "$sorgente" --crea "$work/foto.jpg" "$work/Foto" >/dev/null 2>"$work/err" &&
      wine "$sorgente" --crea "$work/foto.jpg" "$work/Foto" --web >/dev/null 2>>"$work/err" ||
      { echo "FAIL: the Windows wizard could not fit a photo or write the page: $(cat "$work/err")" >&2; exit 1; }
    # The wizard's language: LC_ALL, LC_MESSAGES or LANG where one is set, else Windows' display
    # language (Wine's is English when its own locale is "C").
    uso=$(env -u LC_ALL -u LC_MESSAGES -u LANG -u LANGUAGE wine "$sorgente" --help 2>/dev/null || true)
    uso=${uso:0:6}
    [ "$uso" = "Usage:" ] || { echo "FAIL: with no LANG the wizard did not speak Windows' English: $uso" >&2; exit 1; }
    uso=$(LC_ALL=it_IT.UTF-8 wine "$sorgente" --help 2>/dev/null || true)
    uso=${uso:0:4}
    [ "$uso" = "Uso:" ] || { echo "FAIL: with LC_ALL=it_IT.UTF-8 the wizard did not speak Italian: $uso" >&2; exit 1; }
    # A puzzle is replaced by a new one of the same name; the picture never is, whatever its
    # name: the Linux puzzle named as the picture is refused, and the picture stays as it was.
    wine "$sorgente" --crea "$work/foto.jpg" "$work/Foto" >/dev/null 2>"$work/err" ||
      { echo "FAIL: the Windows wizard did not replace Foto.exe: $(cat "$work/err")" >&2; exit 1; }
    cp "$work/foto.jpg" "$work/foto.prima"
    if wine "$sorgente" --crea "$work/foto.jpg" "$work/foto.jpg" --linux >/dev/null 2>"$work/err"; then
      echo "FAIL: the Windows wizard wrote its Linux puzzle over the picture" >&2
      exit 1
    fi
    grep -q "foto.jpg" "$work/err" && cmp -s "$work/foto.jpg" "$work/foto.prima" ||
      { echo "FAIL: the picture was not kept, or the refusal did not name it: $(cat "$work/err")" >&2; exit 1; }
    # Fitted: the picture's entry is a JPEG, its header right before the JPEG's start.
    LC_ALL=C grep -qaP 'matrix\.jpg {2}[0-9]{1,8} *\xff\xd8\xff' "$work/Foto.exe" ||
      { echo "FAIL: Foto.exe carries no fitted JPEG entry" >&2; exit 1; }
    grep -q "Gioca" "$work/Foto.html" || { echo "FAIL: Foto.html is not the puzzle's page" >&2; exit 1; }
    [ -f "$work/Foto.exe" ] || { echo "FAIL: no Foto.exe" >&2; exit 1; }
    ;;
esac
temp=$(winepath -u "$(wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')" 2>/dev/null)
[ -d "$temp" ] || { echo "FAIL: Wine's %TEMP% ($temp) is not a folder" >&2; exit 1; }
prima=$(ls -A "$temp")
cd "$work"
MQ_SENZA_AUDIO=1 MQ_CONTROLLI=$work/controlli.txt wine "$programma" 2>"$work/err" & pid=$!
finestra_di $pid game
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
