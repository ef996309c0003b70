#!/usr/bin/env bash
# Under a window manager (openbox) the game's window is maximized: the window manager says so
# (_NET_WM_STATE), and the window with its frame fills the work area. Its Motif hints ask for a
# frame without minimize or maximize button and forbid minimizing (openbox draws its buttons
# whatever the hints say; other window managers follow them).
#   massimizzata.sh CON_XVFB PUZZLE
set -euo pipefail
con_xvfb=$1 puzzle=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/gioco"
convert -size 360x360 gradient:'#f08020'-'#2040c0' -type TrueColor "$work/gioco/matrix.bmp"
cp "$puzzle" "$work/gioco/Puzzle"
HOME=$work XDG_DATA_HOME=$work/dati XDG_CONFIG_HOME=$work/config "$con_xvfb" 1280x1024x24 bash -c '
  set -uo pipefail
  work=$1
  openbox --sm-disable 2>"$work/openbox.err" & wm=$!
  for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.1; done
  (cd "$work/gioco" && exec ./Puzzle) & pid=$!
  id=
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^Mosaiquarium$" 2>/dev/null | head -1)
    [ -n "$id" ] && xprop -id "$id" _NET_WM_STATE | grep -q MAXIMIZED_HORZ && break
    sleep 0.1
  done
  sleep 0.5
  fail=0
  [ -n "$id" ] || { echo "FAIL: no game window" >&2; exit 1; }
  stato=$(xprop -id "$id" _NET_WM_STATE)
  for s in _NET_WM_STATE_MAXIMIZED_VERT _NET_WM_STATE_MAXIMIZED_HORZ; do
    grep -q "$s" <<<"$stato" || { echo "FAIL: the window is not maximized: $stato" >&2; fail=1; }
  done
  # The work area, the frame around the window, and the window: frame and window fill the area.
  read -r ax ay aw ah <<<"$(xprop -root _NET_WORKAREA | sed "s/.*= //; s/,//g" | cut -d" " -f1-4)"
  read -r l r t b <<<"$(xprop -id "$id" _NET_FRAME_EXTENTS | sed "s/.*= //; s/,//g")"
  info=$(xwininfo -id "$id")
  X=$(sed -n "s/.*Absolute upper-left X: *//p" <<<"$info") Y=$(sed -n "s/.*Absolute upper-left Y: *//p" <<<"$info")
  WIDTH=$(sed -n "s/.*Width: *//p" <<<"$info") HEIGHT=$(sed -n "s/.*Height: *//p" <<<"$info")
  echo "work area ${aw}x$ah+$ax+$ay; frame $l $r $t $b; window ${WIDTH}x$HEIGHT+$X+$Y"
  if ((X - l != ax || Y - t != ay || WIDTH + l + r != aw || HEIGHT + t + b != ah)); then
    echo "FAIL: the window and its frame do not fill the work area" >&2
    fail=1
  fi
  # Motif hints: functions (flag 1) listed one by one (no 1, "all") without minimizing (8) but
  # with maximizing (16); decorations (flag 2): all (1) but the minimize (32) and maximize (64) buttons.
  motif=$(xprop -id "$id" _MOTIF_WM_HINTS | sed "s/.*= //; s/,//g")
  read -r flags funzioni decor _ <<<"$motif"
  if ((!(flags & 1) || (funzioni & 1) || (funzioni & 8) || !(funzioni & 16) ||
    !(flags & 2) || !(decor & 1) || !(decor & 32) || !(decor & 64))); then
    echo "FAIL: the window does not ask for a frame without minimize or maximize button: _MOTIF_WM_HINTS $motif" >&2
    fail=1
  fi
  kill $pid $wm
  exit $fail' _ "$work"
