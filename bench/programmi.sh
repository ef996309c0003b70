#!/usr/bin/env bash
# Whole programs under Xvfb: a puzzle file (stub, then player) against the player started
# directly, the player with a huge picture against a board-sized one, and the payload's size.
# Usage: bench/programmi.sh <build-dir>   (run inside an X server; scripts/bench does that)
set -euo pipefail
build=$1
dir=$(mktemp -d "${TMPDIR:-/tmp}/mq-bench-prog.XXXXXX")
trap 'rm -rf "$dir"' EXIT
runs=${MQ_BENCH_RUNS:-10}
attesa=$PWD/$build/bench/attesa_finestra

# Starts a program in a folder and prints "<milliseconds until its window is mapped> <peak resident
# KiB of the player>", then closes it.
finestra() {
  local prog=$1 cwd=$2 t pid player hwm
  read -r t pid < <(cd "$cwd" && "$attesa" "$prog")
  sleep 0.3
  player=$(pgrep -n -x Puzzle.exe || pgrep -n -x Puzzle || echo "$pid")
  hwm=$(awk '/VmHWM/ {print $2}' "/proc/$player/status" 2>/dev/null || echo 0)
  kill "$pid" 2>/dev/null || true
  while kill -0 "$pid" 2>/dev/null; do sleep 0.01; done
  echo "$t $hwm"
}
mediana() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

convert -size 360x360 plasma:fractal -seed 3 -quality 85 "$dir/piccola.jpg" 2>/dev/null || convert -size 360x360 xc:teal "$dir/piccola.jpg"
convert -size 8000x8000 gradient:teal-orange -quality 85 "$dir/grande.jpg"

mkdir -p "$dir/diretto" "$dir/grande" "$dir/puzzle"
cp "$build/packaging/Puzzle" "$dir/diretto/Puzzle"; cp "$dir/piccola.jpg" "$dir/diretto/matrix.jpg"
cp "$build/packaging/Puzzle" "$dir/grande/Puzzle"; cp "$dir/grande.jpg" "$dir/grande/matrix.jpg"
# A puzzle file as the wizard writes it: the payload, then the picture's entry.
{ cat "$build/packaging/payload.bin"; printf '%-12s%-8s' matrix.jpg "$(stat -c %s "$dir/piccola.jpg")"; cat "$dir/piccola.jpg"; } > "$dir/puzzle/Mare.exe"
chmod +x "$dir/puzzle/Mare.exe"

declare -A tempo memoria
for caso in diretto grande puzzle; do
  prog="$dir/$caso/Puzzle"; [ "$caso" = puzzle ] && prog="$dir/puzzle/Mare.exe"
  : > "$dir/t"; : > "$dir/m"
  for _ in $(seq "$runs"); do
    read -r t m < <(finestra "$prog" "$dir/$caso")
    echo "$t" >> "$dir/t"; echo "$m" >> "$dir/m"
  done
  tempo[$caso]=$(mediana < "$dir/t"); memoria[$caso]=$(mediana < "$dir/m")
done

printf '%-58s %10s %12s\n' "program start, median of $runs" "to window" "peak memory"
printf '%-58s %8s ms %9s KiB\n' "player started directly, 360x360 JPEG" "${tempo[diretto]}" "${memoria[diretto]}"
printf '%-58s %8s ms %9s KiB\n' "player started directly, 8000x8000 JPEG" "${tempo[grande]}" "${memoria[grande]}"
printf '%-58s %8s ms %9s KiB\n' "puzzle file (stub unpacks, starts the player), 360x360" "${tempo[puzzle]}" "${memoria[puzzle]}"
printf '%-58s %11s bytes\n' "payload (stub + header + player)" "$(stat -c %s "$build/packaging/payload.bin")"
printf '%-58s %11s bytes\n' "  of which the stub" "$(stat -c %s "$build/packaging/Unspool")"
