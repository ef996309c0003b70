#!/usr/bin/env bash
# The Windows stub under Wine with malformed packages (the same cases as the Linux stub's table):
# each is refused, its reason told (in a message box, and on standard error; in English where
# the user's language is English), the stub ends with status 1, no player starts and %TEMP% is
# left as it was.
#   stub.sh WINEPREFIX Unspool.exe            (the stub with its length written in; under an X server)
set -euo pipefail
export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
stub=$2
work=$(mktemp -d)
# Nothing of the prefix keeps running into the next test, bound to this test's display.
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
# Italian, as Wine takes the user's language from the environment (English by default).
export LANG=it_IT.UTF-8 LC_ALL=it_IT.UTF-8
temp=$(winepath -u "$(wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')" 2>/dev/null)
[ -d "$temp" ] || { echo "FAIL: Wine's %TEMP% ($temp) is not a folder" >&2; exit 1; }
failures=0
intestazione() { printf '%-12s%-8s' "$1" "$2"; }
voce() { intestazione "$1" "${#2}"; printf '%s' "$2"; }
# A player that must never start: any program would do, this one only has to be an entry.
giocatore=$(voce Puzzle.exe "MZ non un programma")

# case NAME EXPECTED-TEXT: the package is the stub followed by what the case's function prints.
caso() {
  local nome=$1 atteso=$2
  shift 2
  { cat "$stub"; "$@"; } >"$work/Difettoso.exe"
  local prima stato=0
  prima=$(ls -A "$temp")
  (cd "$work" && exec wine Difettoso.exe 2>"$work/err") & local pid=$!
  # The friend reads the box and presses OK.
  local box=
  for _ in $(seq 100); do
    box=$(xdotool search --onlyvisible --name "^Mosaiquarium$" 2>/dev/null | head -1 || true)
    [ -n "$box" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.2
  done
  if [ -z "$box" ]; then
    echo "FAIL: $nome: no message box" >&2
    failures=$((failures + 1))
  else
    xdotool key --window "$box" Return
  fi
  wait $pid || stato=$?
  [ "$stato" = 1 ] || { echo "FAIL: $nome: status $stato, expected 1" >&2; failures=$((failures + 1)); }
  grep -qF -- "$atteso" "$work/err" || { echo "FAIL: $nome: not told '$atteso': $(cat "$work/err")" >&2; failures=$((failures + 1)); }
  [ "$(ls -A "$temp")" = "$prima" ] || { echo "FAIL: $nome: %TEMP% keeps: $(ls -A "$temp")" >&2; failures=$((failures + 1)); }
  echo "$nome: status $stato; $(tr -d '\n' <"$work/err")"
}

tagliato() { printf '%s' "$giocatore"; voce matrix.jpg 12345 | head -c 23; }
dodici() { printf '%s' "$giocatore"; printf 'matrix.jpg  '; }
diciannove() { printf '%s' "$giocatore"; printf 'matrix.jpg  1      '; }
ripetuto() { printf '%s' "$giocatore"; voce m 1; voce m 2; }
fuga() { printf '%s' "$giocatore"; intestazione ../evil 4; printf evil; }
barra() { printf '%s' "$giocatore"; intestazione 'a\b' 4; printf evil; }
segno() { printf '%s' "$giocatore"; printf 'm           +2      ab'; }
oltre() { printf '%s' "$giocatore"; printf 'm           99999999ab'; }
niente() { :; }

caso "cut in the last data" "pacchetto danneggiato" tagliato
caso "12 bytes after the last entry" "pacchetto danneggiato" dodici
caso "19 bytes after the last entry" "pacchetto danneggiato" diciannove
caso "repeated name" "stesso nome" ripetuto
caso "escaping name" "pacchetto danneggiato" fuga
caso "backslash in name" "pacchetto danneggiato" barra
caso "signed length" "pacchetto danneggiato" segno
caso "length past the end" "pacchetto danneggiato" oltre
caso "no entries" "nessun puzzle dentro" niente
# Where the user's language is English, the stub says it in English.
LANG=C.UTF-8 LC_ALL=C.UTF-8 caso "repeated name, in English" "damaged package" ripetuto
LANG=C.UTF-8 LC_ALL=C.UTF-8 caso "no entries, in English" "no puzzle inside" niente
exit $((failures > 0))
