#!/usr/bin/env bash
# A puzzle on a friend's older, bare desktop: a Debian 11 root (scripts/old-root run) that
# holds only the C library, the X11 client libraries, fontconfig and one font.
#
#   vecchio_desktop.sh versioni STUB PLAYER WIZARD
#       the travelling programs and the wizard need no C library newer than the old baseline
#   vecchio_desktop.sh finestra WIZARD PICTURE POSITION_TOOL [WAY...]
#       a puzzle written by the wizard shows its picture there; Esc ends it cleanly. WAY: the
#       picture goes in as it is (originale, the default) or fitted to the board (adattata)
#   vecchio_desktop.sh senza-x11 WIZARD PICTURE
#       the same root without libX11: the stub says why, on screen too, and cleans up
#   vecchio_desktop.sh tipo WIZARD PICTURE
#       the desktop's file-type database takes the written puzzle for a program
set -euo pipefail
mode=${1:?mode}
shift
top=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$top/scripts/xvfb.sh"
source "$top/scripts/radice.sh"

# The highest GLIBC_x.y symbol version a program asks for, or "none".
highest_glibc() {
  local v
  v=$(objdump -T "$1" 2>/dev/null | grep -o 'GLIBC_[0-9][0-9.]*' | sed 's/GLIBC_//' | sort -uV | tail -1)
  echo "${v:-none}"
}
# True when version $1 is at most $2.
at_most() { [ "$(printf '%s\n%s\n' "$1" "$2" | sort -V | tail -1)" = "$2" ]; }

trap radice_pulisci EXIT

# A puzzle made by the real wizard from its command line, in a fresh folder inside `root`;
# prints the folder's path as seen inside the root. The caller lists the folder for removal:
# this runs in a command substitution, whose own list would be lost. The picture goes in as
# it is, so that the board shows its top-left corner, unless `way` is adattata (fitted).
make_puzzle() {
  local wizard=$1 picture=$2 root=$3 way=${4:-originale} work options=(--originale)
  [ "$way" = originale ] || options=()
  work=$(mktemp -d "$root/tmp/mq-prova.XXXXXX")
  mkdir "$work/tmp"
  "$wizard" --crea "${options[@]}" "$picture" "$work/Mare" >&2 || fail "the wizard did not write the puzzle ($way)"
  [ -x "$work/Mare" ] || fail "the written puzzle is not executable"
  echo "${work#"$root"}"
}

# Runs a command inside `root` as on a desktop, with `home` as its home.
in_root() {
  local root=$1 home=$2
  shift 2
  radice_esegui "$root" HOME="$home" TMPDIR="$home/tmp" DISPLAY="${DISPLAY:-}" LANG=C.UTF-8 -- "$@"
}

case $mode in
  versioni)
    stub=$1 player=$2 wizard=$3
    for program in player wizard; do
      v=$(highest_glibc "${!program}")
      [ "$v" != none ] || fail "no GLIBC symbol versions read from ${!program}"
      at_most "$v" 2.31 || fail "the $program needs GLIBC_$v, above the baseline 2.31"
      echo "$program: GLIBC_$v at most"
      # Nothing of the libraries linked in is exported: the desktop's own copies of them
      # (GTK's libpng, say) must never be bound to the program's, of another version. Copies
      # of the C library's own variables (stderr@GLIBC_2.2.5) are the C library's.
      exported=$(nm -D --defined-only "${!program}" | awk '{print $3}' |
        grep -v '@' | grep -Ev '^(_edata|_end|__bss_start|_IO_stdin_used)$' || true)
      [ -z "$exported" ] || fail "the $program exports: $(echo $exported | head -c 300)"
    done
    v=$(highest_glibc "$stub")
    if [ "$v" = none ]; then
      echo "stub: needs no C library version (linked statically)"
    else
      at_most "$v" 2.17 || fail "the stub needs GLIBC_$v, above 2.17"
      echo "stub: GLIBC_$v at most"
    fi
    ;;

  finestra)
    wizard=$1 picture=$2 position_tool=$3
    shift 3
    (($#)) || set -- originale
    root=$("$top/scripts/old-root" run)
    # The X server runs here; the root's programs reach it through its abstract socket.
    xvfb_avvia 1024x768x24 || fail "Xvfb did not start"
    read -r bx by < <("$position_tool" 1024 768)
    for way in "$@"; do
      inside=$(make_puzzle "$wizard" "$picture" "$root" "$way")
      cleanup_dirs+=("$root$inside")
      in_root "$root" "$inside" "$inside/Mare" 2>"$root$inside/errori" &
      puzzle=$!
      cleanup_pids+=("$puzzle")
      case $way in
        originale) convert "$picture" -crop 360x360+0+0 +repage "$root$inside/atteso.png" ;;
        # Near enough to the wizard's own fitting for the tolerance below.
        adattata) convert "$picture" -resize '360x360^' -gravity center -extent 360x360 "$root$inside/atteso.png" ;;
        *) fail "unknown way $way" ;;
      esac
      shown=0 diff=
      for _ in $(seq 100); do
        if xdotool search --onlyvisible --name '^Mosaiquarium$' >/dev/null 2>&1; then
          import -window root -crop "360x360+$bx+$by" +repage "$root$inside/board.png" 2>/dev/null || true
          # Two JPEG decoders may differ by a unit or two; a wrong picture differs everywhere.
          diff=$(compare -metric AE -fuzz 3% "$root$inside/board.png" "$root$inside/atteso.png" null: 2>&1 || true)
          if [[ $diff =~ ^[0-9]+$ ]] && ((diff < 1300)); then shown=1; break; fi
        fi
        kill -0 "$puzzle" 2>/dev/null || break
        sleep 0.2
      done
      [ $shown = 1 ] || { cat "$root$inside/errori" >&2; fail "$way: the player's board did not show the picture (differing pixels: ${diff:-none})"; }
      ls -d "$root$inside"/tmp/~setup.t* >/dev/null 2>&1 || fail "$way: the stub unpacked nowhere under TMPDIR"
      xdotool search --onlyvisible --name '^Mosaiquarium$' windowactivate --sync key Escape 2>/dev/null ||
        xdotool key Escape
      status=0
      for _ in $(seq 100); do kill -0 "$puzzle" 2>/dev/null || break; sleep 0.1; done
      wait "$puzzle" || status=$?
      [ $status = 0 ] || { cat "$root$inside/errori" >&2; fail "$way: the puzzle ended with status $status"; }
      [ -z "$(ls -A "$root$inside/tmp")" ] || fail "$way: left behind: $(ls -A "$root$inside/tmp")"
      echo "$way: the picture showed on the Debian 11 desktop; Esc ended the puzzle with status 0 and nothing left behind"
    done
    ;;

  senza-x11)
    wizard=$1 picture=$2
    run=$("$top/scripts/old-root" run)
    # A copy of the root made of hard links, less the X11 client library. Nothing in it is
    # written in place, so the shared root is not changed.
    root=$(mktemp -d "$(dirname "$run")/senza-x11.XXXXXX")
    cleanup_dirs+=("$root")
    cp -al "$run/." "$root/"
    rm -f "$root"/usr/lib/x86_64-linux-gnu/libX11.so.6*
    # A stand-in for the desktop's message program: it records what it was asked to show.
    printf '#!/bin/sh\nprintf "%%s\\n" "$@" > /tmp/xmessage.argomenti\n' >"$root/usr/local/bin/xmessage.new"
    chmod 755 "$root/usr/local/bin/xmessage.new"
    mv "$root/usr/local/bin/xmessage.new" "$root/usr/local/bin/xmessage"
    inside=$(make_puzzle "$wizard" "$picture" "$root")
    cleanup_dirs+=("$root$inside")
    status=0
    DISPLAY=:97 in_root "$root" "$inside" "$inside/Mare" 2>"$root$inside/errori" || status=$?
    cat "$root$inside/errori"
    [ $status != 0 ] || fail "the puzzle exited 0 without its player's library"
    grep -q '^Unspool: ' "$root$inside/errori" || fail "no line of the stub's on standard error"
    [ -f "$root/tmp/xmessage.argomenti" ] || fail "no message was shown on screen"
    echo "on screen: $(cat "$root/tmp/xmessage.argomenti")"
    grep -q 'libX11.so.6' "$root/tmp/xmessage.argomenti" || fail "the message does not name the missing library"
    [ -z "$(ls -A "$root$inside/tmp")" ] || fail "left behind: $(ls -A "$root$inside/tmp")"
    ;;

  tipo)
    wizard=$1 picture=$2
    work=$(mktemp -d)
    cleanup_dirs+=("$work")
    "$wizard" --crea "$picture" "$work/Mare" >/dev/null || fail "the wizard did not write the puzzle"
    type=$(gio info -a standard::content-type "$work/Mare" | sed -n 's/.*standard::content-type: //p')
    [ "$type" = application/x-executable ] || fail "typed as '$type'"
    echo "typed as $type"
    ;;

  *) fail "unknown mode $mode" ;;
esac
