#!/usr/bin/env bash
# The project's figures from whole programs, each one from paired runs: in every pair the
# program measured runs first, then the one it is measured against, and the pair gives one
# ratio. The table shows the smallest, the median and the largest ratio of the pairs, and
# the median times behind them. Start-up is timed from starting the program to the first
# drawing in its window (bench/attesa_finestra).
# Usage: bench/programmi.sh <build-dir> <bare-window-program>
#   (run inside an X server; scripts/bench does that and builds the bare window)
# MQ_BENCH_RUNS sets the number of pairs (10).
set -euo pipefail
build=$1 nuda=$2
coppie=${MQ_BENCH_RUNS:-10}
attesa=$PWD/$build/bench/attesa_finestra
wizard=$PWD/$build/mosaiquarium
carico=$build/packaging/payload.bin
dir=$(mktemp -d "${TMPDIR:-/tmp}/mq-bench-prog.XXXXXX")
trap 'rm -rf "$dir"' EXIT

# Waits until the process has ended (a zombie nobody reaps counts as ended).
finito() {
  while [ -e "/proc/$1" ] && [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" != Z ]; do sleep 0.01; done
}

# Starts a program (with its arguments) in a folder and prints "<ms to its first paint> <its peak resident KiB
# half a second later>", then closes it.
avvio() {
  local prog=$1 cwd=$2 righe t mappa pid hwm
  shift 2
  righe=$(cd "$cwd" && "$attesa" "$prog" "$@") || { echo "bench: $prog did not show its window" >&2; exit 1; }
  read -r t mappa pid <<<"$righe"
  sleep 0.5
  hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
  kill "$pid" 2>/dev/null || true
  finito "$pid"
  echo "$t $hwm"
}

# Milliseconds a command takes, started and ended in this shell.
cronometro() {
  local t0 t1
  t0=$EPOCHREALTIME
  "$@" >/dev/null
  t1=$EPOCHREALTIME
  awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.1f\n", (b - a) * 1000}'
}

# Lines "a b" in, "min median max median(a) median(b)" of the ratios a/b out.
rapporti() {
  awk '{r[NR] = $1 / $2; a[NR] = $1; b[NR] = $2}
    function mediana(v, n,   i, j, t) {
      for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
      return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    END { m = mediana(r, NR); printf "%.2f %.2f %.2f %.1f %.1f\n", r[1], m, r[NR], mediana(a, NR), mediana(b, NR) }'
}

# The player with a board-sized picture beside it, and a puzzle file as the wizard writes
# it (no extension; its stub starts the player as Puzzle.exe).
convert -size 360x360 plasma:fractal -seed 3 -quality 85 "$dir/piccola.jpg" 2>/dev/null ||
  convert -size 360x360 xc:teal "$dir/piccola.jpg"
mkdir -p "$dir/diretto" "$dir/puzzle" "$dir/nuda" "$dir/out"
cp "$build/packaging/Puzzle" "$dir/diretto/Puzzle"
cp "$dir/piccola.jpg" "$dir/diretto/matrix.jpg"
"$wizard" --crea "$dir/piccola.jpg" "$dir/puzzle/Mare" >/dev/null

# A 50 MB picture the player can read, and the bytes of the puzzle made from it as it is.
convert -size 4096x4266 xc:gray +noise Random -type truecolor "BMP3:$dir/foto.bmp"
{ cat "$carico"; printf '%-12s%-8s' matrix.bmp "$(stat -c %s "$dir/foto.bmp")"; cat "$dir/foto.bmp"; } >"$dir/stessi"
"$wizard" --crea --originale "$dir/foto.bmp" "$dir/out/Mare" >/dev/null
cmp -s "$dir/out/Mare" "$dir/stessi" || echo "bench: the puzzle written is not the bytes copied by dd" >&2

# What the set-up wrote reaches the disk now, not during the runs; and one unmeasured
# start of each program comes first, so that no pair pays for a cold cache.
sync
for p in "$dir/diretto/Puzzle:$dir/diretto" "$nuda:$dir/nuda" "$dir/puzzle/Mare:$dir/puzzle"; do
  avvio "${p%%:*}" "${p#*:}" >/dev/null
done
avvio "$nuda" "$dir/nuda" --etichetta >/dev/null

: >"$dir/avvio"; : >"$dir/etichetta"; : >"$dir/memoria"; : >"$dir/pacchetto"; : >"$dir/scrittura"; : >"$dir/riga"
# Each figure's pairs run together, so that no figure's runs follow another's heavy ones.
for _ in $(seq "$coppie"); do
  read -r a m < <(avvio "$dir/diretto/Puzzle" "$dir/diretto")
  read -r b _ < <(avvio "$nuda" "$dir/nuda")
  read -r c _ < <(avvio "$nuda" "$dir/nuda" --etichetta)
  echo "$a $b" >>"$dir/avvio"
  echo "$a $c" >>"$dir/etichetta"
  echo "$m 1024" >>"$dir/memoria"
done
for _ in $(seq "$coppie"); do
  read -r a _ < <(avvio "$dir/puzzle/Mare" "$dir/puzzle")
  read -r b _ < <(avvio "$dir/diretto/Puzzle" "$dir/diretto")
  echo "$a $b" >>"$dir/pacchetto"
done
# The writer in a process of its own, then the whole wizard from its command line; each
# run writes a new file, from the same state of the disk.
"$build/bench/scrittura" "$wizard" "$(stat -c %s "$carico")" "$dir/foto.bmp" "$dir/stessi" "$dir/out" "$coppie" \
  >>"$dir/scrittura"
for _ in $(seq "$coppie"); do
  rm -f "$dir/out/Mare" "$dir/out/copia"
  sync
  a=$(cronometro "$wizard" --crea --originale "$dir/foto.bmp" "$dir/out/Mare")
  sync
  b=$(cronometro dd if="$dir/stessi" of="$dir/out/copia" bs=1M conv=fsync status=none)
  echo "$a $b" >>"$dir/riga"
done

riga() { printf '%-90s %7s %7s %7s  %s\n' "$@"; }
read -r avvio_min avvio_med avvio_max avvio_a avvio_b < <(rapporti <"$dir/avvio")
read -r eti_min eti_med eti_max eti_a eti_b < <(rapporti <"$dir/etichetta")
read -r mem_min mem_med mem_max _ _ < <(rapporti <"$dir/memoria")
read -r pac_min pac_med pac_max pac_a pac_b < <(rapporti <"$dir/pacchetto")
read -r scr_min scr_med scr_max scr_a scr_b < <(rapporti <"$dir/scrittura")
read -r rig_min rig_med rig_max rig_a rig_b < <(rapporti <"$dir/riga")
riga "figure ($coppie paired runs)" min median max "medians"
riga "payload (stub + header + player), bytes" "" "$(stat -c %s "$carico")" "" ""
riga "player start to first paint, against a bare FLTK window built the same way" \
  "$avvio_min" "$avvio_med" "$avvio_max" "$avvio_a ms against $avvio_b ms"
riga "player start to first paint, against the same window drawing one label (goal 1.2)" \
  "$eti_min" "$eti_med" "$eti_max" "$eti_a ms against $eti_b ms"
riga "player peak memory at start (VmHWM), MiB" "$mem_min" "$mem_med" "$mem_max" ""
riga "puzzle file start to the player's window, against the unpacked player started directly" \
  "$pac_min" "$pac_med" "$pac_max" "$pac_a ms against $pac_b ms"
riga "writing a puzzle from a 50 MB picture, against a durable copy (dd bs=1M conv=fsync)" \
  "$scr_min" "$scr_med" "$scr_max" "$scr_a ms against $scr_b ms"
riga "  the same, whole wizard from its command line (mosaiquarium --crea --originale)" \
  "$rig_min" "$rig_med" "$rig_max" "$rig_a ms against $rig_b ms"
