#!/usr/bin/env bash
# The Windows puzzle's start-up under Wine, from paired runs: in each pair Mare.exe (the stub
# unpacks the player into %TEMP% and starts it) runs first, then the unpacked player started
# directly beside its picture; each is timed from starting `wine` to the first drawing in its
# window (bench/attesa_finestra), and ended with Esc on its start screen. Wine stands in for
# Windows: these are Wine's figures, not a Windows machine's.
# Usage: bench/windows.sh <build-dir>     (inside an X server; scripts/bench runs it)
# MQ_BENCH_RUNS sets the number of pairs (10).
set -euo pipefail
build=$1
coppie=${MQ_BENCH_RUNS:-10}
attesa=$PWD/$build/bench/attesa_finestra
carico=$PWD/$build/windows/packaging/payload.bin
giocatore=$PWD/$build/windows/packaging/Puzzle.exe
[ -f "$carico" ] || { echo "bench: no Windows payload in $build/windows" >&2; exit 1; }
dir=$(mktemp -d "${TMPDIR:-/tmp}/mq-bench-win.XXXXXX")
export WINEPREFIX=$dir/prefisso WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" MQ_SENZA_AUDIO=1
trap 'wineserver -k 2>/dev/null || true; rm -rf "$dir"' EXIT
DISPLAY= wineboot -i >/dev/null 2>&1
# One server for every run, as on a desktop where Wine is already up.
wineserver -w
wineserver -p

convert -size 360x360 plasma:fractal -seed 3 -quality 85 "$dir/piccola.jpg" 2>/dev/null ||
  convert -size 360x360 xc:teal "$dir/piccola.jpg"
mkdir -p "$dir/diretto" "$dir/puzzle"
cp "$giocatore" "$dir/diretto/Puzzle.exe"
cp "$dir/piccola.jpg" "$dir/diretto/matrix.jpg"
{ cat "$carico"; printf '%-12s%-8s' matrix.jpg "$(stat -c %s "$dir/piccola.jpg")"; cat "$dir/piccola.jpg"; } \
  >"$dir/puzzle/Mare.exe"

# Starts `wine PROGRAM` in its folder, prints the milliseconds to its window's first drawing,
# then ends it from its start screen and waits for it.
avvio() {
  local cartella=$1 programma=$2 righe t mappa pid finestra
  righe=$(cd "$cartella" && "$attesa" "$(command -v wine)" "$programma") || { echo "bench: $programma showed no window" >&2; exit 1; }
  read -r t mappa pid <<<"$righe"
  finestra=$(xdotool search --onlyvisible --name "^Mosaiquarium$" 2>/dev/null | head -1 || true)
  [ -n "$finestra" ] || { echo "bench: $programma has no window to close" >&2; exit 1; }
  xdotool key --window "$finestra" Escape
  while kill -0 "$pid" 2>/dev/null; do sleep 0.02; done
  echo "$t"
}

avvio "$dir/puzzle" Mare.exe >/dev/null  # one unmeasured start of each first
avvio "$dir/diretto" Puzzle.exe >/dev/null
: >"$dir/coppie"
for _ in $(seq "$coppie"); do
  echo "$(avvio "$dir/puzzle" Mare.exe) $(avvio "$dir/diretto" Puzzle.exe)" >>"$dir/coppie"
done
# Nothing of the puzzle's is left in %TEMP% after the runs.
temp=$(winepath -u "$(wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')" 2>/dev/null)
resti=$(ls -A "$temp" | grep -c '^Unspool-' || true)
[ "$resti" = 0 ] || echo "bench: $resti private folders were left in %TEMP%" >&2
read -r rmin rmed rmax a b < <(awk '{r[NR] = $1 / $2; a[NR] = $1; b[NR] = $2}
  function mediana(v, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  END { m = mediana(r, NR); printf "%.2f %.2f %.2f %.1f %.1f\n", r[1], m, r[NR], mediana(a, NR), mediana(b, NR) }' "$dir/coppie")
echo "| Windows payload (Unspool.exe + header + Puzzle.exe, zstd) | $(stat -c %s "$carico") bytes |"
echo "| Windows puzzle start to the player's window under Wine, against the unpacked player under Wine ($coppie pairs) | $rmin / $rmed / $rmax (medians $a ms against $b ms) |"
