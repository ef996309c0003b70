#!/usr/bin/env bash
# The game on a desktop at 200 % (Xft.dpi 192, as GNOME and KDE set it): on a 2560x1600 screen
# it is twice its size, its board the picture at twice its size, smoothly; on a 1920x1080 screen
# (960x540 at 200 %) it starts at the largest scale at which it fits, nothing off the screen; on
# an 800x600 screen it starts at scale 1 rather than refusing the screen.
#   densita.sh CON_XVFB PUZZLE
set -euo pipefail
con_xvfb=$1 puzzle=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The picture: 360x360, smooth gradients with a one-pixel checkerboard in its top-left cell, which
# doubled pixel for pixel stays black and white and resampled smoothly turns grey.
mkdir -p "$work/gioco"
convert -size 360x360 gradient:'#f08020'-'#2040c0' \( -size 60x60 pattern:gray50 \) -geometry +0+0 -composite \
  -type TrueColor "$work/gioco/matrix.bmp"
cp "$puzzle" "$work/gioco/Puzzle"

# run SIZE: the game at Xft.dpi 192 on a screen of SIZE; writes the screen, the window's geometry
# and the controls' places (in the toolkit's units) into $work/SIZE.*
run() {
  local size=$1
  HOME=$work XDG_DATA_HOME=$work/dati MQ_CONTROLLI=$work/$size.controlli "$con_xvfb" "${size}x24" bash -c '
    echo "Xft.dpi: 192" | xrdb -merge
    cd "$1/gioco" && ./Puzzle 2>"$1/$2.err" & pid=$!
    for _ in $(seq 100); do
      id=$(xdotool search --onlyvisible --name "^Mosaiquarium$" 2>/dev/null | head -1)
      [ -n "$id" ] && [ -s "$1/$2.controlli" ] && break
      sleep 0.1
    done
    [ -n "$id" ] || { echo "no game window on $2" >&2; kill $pid; exit 1; }
    sleep 1
    xdotool getwindowgeometry --shell "$id" >"$1/$2.geometria"
    import -window root "$1/$2.png"
    if [ "$3" = gioca ]; then
      # A game on "Medio" (the board shows its guide), then a tile of the top-left corner carried
      # over the board and back: the board is drawn again piece by piece as the tile passes.
      centro() { awk -v n="$1" "\$1 == n {print int((\$2 + \$4 / 2) * 2), int((\$3 + \$5 / 2) * 2)}" "$2"; }
      xdotool mousemove $(centro "optLevel(1)" "$1/$2.controlli") click 1; sleep 0.3
      xdotool mousemove $(centro cmdStart "$1/$2.controlli") click 1; sleep 1
      import -window root "$1/$2-prima.png"
      xdotool mousemove 150 150 mousedown 1
      for p in "600 500" "1000 700" "1300 900" "1500 1000" "1100 800" "700 600" "300 300" "150 150"; do
        xdotool mousemove $p; sleep 0.1
      done
      xdotool mouseup 1; sleep 0.5
      import -window root "$1/$2-dopo.png"
    fi
    kill $pid' _ "$work" "$size" "${2:-}" || fail "$size: the game did not start: $(cat "$work/$size.err" 2>/dev/null)"
}
controllo() { awk -v n="$2" '$1 == n {print $2, $3, $4, $5}' "$work/$1.controlli"; }

# 2560x1600: the window fills the screen at scale 2 (device pixels twice its own).
run 2560x1600 gioca
if [ -s "$work/2560x1600.png" ]; then
  eval "$(cat "$work/2560x1600.geometria")"
  [ "$WIDTH" = 2560 ] && [ "$HEIGHT" = 1600 ] || fail "2560x1600: the window is ${WIDTH}x$HEIGHT"
  read -r bx by bw bh <<<"$(controllo 2560x1600 picPuzzle)"
  [ "$bw" = 360 ] && [ "$bh" = 360 ] || fail "2560x1600: the board is ${bw}x$bh in the toolkit's units"
  # The board on the screen against the picture scaled by 2 (bilinear).
  convert "$work/2560x1600.png" -crop "720x720+$((bx * 2))+$((by * 2))" +repage "$work/tavola.png"
  convert "$work/gioco/matrix.bmp" -filter Triangle -resize 200% "$work/doppia.png"
  convert "$work/gioco/matrix.bmp" -filter Point -resize 200% "$work/quadretti.png"
  mae() { { compare -metric MAE "$1" "$2" null: 2>&1 || true; } | sed "s/.*(\(.*\))/\1/"; }
  d=$(mae "$work/tavola.png" "$work/doppia.png")
  awk -v d="$d" 'BEGIN { exit !(d < 0.02) }' || fail "2560x1600: the board differs from the picture at twice its size by $d"
  # The checkerboard cell: resampled, not doubled.
  for f in tavola doppia quadretti; do convert "$work/$f.png" -crop 120x120+0+0 +repage "$work/$f-cella.png"; done
  liscia=$(mae "$work/tavola-cella.png" "$work/doppia-cella.png")
  doppia=$(mae "$work/tavola-cella.png" "$work/quadretti-cella.png")
  awk -v l="$liscia" -v q="$doppia" 'BEGIN { exit !(l < 0.05 && q > 0.2) }' ||
    fail "2560x1600: the checkerboard cell is not resampled smoothly (from smooth: $liscia, from doubled: $doppia)"
  echo "2560x1600: board at twice its size, mean difference $d; checkerboard cell $liscia from smooth, $doppia from doubled"
  # After a tile crossed it, the board is as it was: every piece drawn again where it belongs.
  for f in prima dopo; do convert "$work/2560x1600-$f.png" -crop "720x720+$((bx * 2))+$((by * 2))" +repage "$work/tavola-$f.png"; done
  diversi=$({ compare -metric AE "$work/tavola-prima.png" "$work/tavola-dopo.png" null: 2>&1 || true; })
  [ "$diversi" = 0 ] || fail "2560x1600: after a tile crossed the board, $diversi of its pixels changed"
fi

# 1920x1080: 960x540 at 200 % is too small for the game; it starts at 1.8, within the screen.
run 1920x1080
if [ -s "$work/1920x1080.png" ]; then
  eval "$(cat "$work/1920x1080.geometria")"
  ((X >= 0 && Y >= 0 && X + WIDTH <= 1920 && Y + HEIGHT <= 1080)) || fail "1920x1080: the window is off the screen: ${WIDTH}x$HEIGHT+$X+$Y"
  while read -r nome x y w h; do
    awk -v x="$x" -v y="$y" -v w="$w" -v h="$h" -v W="$WIDTH" -v H="$HEIGHT" \
      'BEGIN { s = 1.8; exit !(x >= 0 && y >= 0 && (x + w) * s <= W + 1 && (y + h) * s <= H + 1) }' ||
      fail "1920x1080: $nome at $x,$y ${w}x$h (at 1.8) is not within the ${WIDTH}x$HEIGHT window"
  done <"$work/1920x1080.controlli"
  echo "1920x1080: window ${WIDTH}x$HEIGHT+$X+$Y, every control within it"
fi

# 800x600 at 200 %: a screen big enough in its own pixels: the game starts, at scale 1.
run 800x600
if [ -s "$work/800x600.png" ]; then
  eval "$(cat "$work/800x600.geometria")"
  [ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] || fail "800x600: the window is ${WIDTH}x$HEIGHT"
fi
exit $((failures > 0))
