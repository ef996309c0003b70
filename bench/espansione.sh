#!/usr/bin/env bash
# How long the stub takes to unpack the player it carries: the built payload (stub + header + the
# compressed player) run as a puzzle, timed from the stub's creating the player's file to its
# closing it, so the expansion and its writes are in it. Against it, the same with the player
# stored as it is (copied, not expanded). strace --seccomp-bpf stops only at openat, close and
# execveat. The player is started without a display, so it ends at once. The work is checked: the
# player is then started from the private folder (execveat), which the stub does only once it has
# expanded the player to its declared length and checksum.
# Usage: bench/espansione.sh <build-dir>; MQ_BENCH_RUNS sets the number of runs (40), and
# MQ_BENCH_PRIORITA a command to run it under (e.g. "chrt -f 50" on a busy machine).
set -euo pipefail
build=$1
volte=${MQ_BENCH_RUNS:-40}
carico=$build/packaging/payload.bin
stub=$build/packaging/Unspool giocatore=$build/packaging/Puzzle
dir=$(mktemp -d "${TMPDIR:-/tmp}/mq-bench-esp.XXXXXX")
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/tmp"
cp "$carico" "$dir/compresso"
{ cat "$stub"; printf '%-12s%-8s' Puzzle.exe "$(stat -c %s "$giocatore")"; cat "$giocatore"; } >"$dir/crudo"
chmod +x "$dir/compresso" "$dir/crudo"

# Milliseconds from the stub's creating Puzzle.exe to its closing it, in one run of puzzle $1.
tempo() {
  env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR="$dir/tmp" ${MQ_BENCH_PRIORITA:-} strace --seccomp-bpf -f -ttt -s 256 \
    -e trace=openat,close,execveat -e signal=none -o "$dir/traccia" "$1" >/dev/null 2>&1 || true
  awk -v cartella="$dir/tmp/" '
    /"Puzzle.exe", O_WRONLY\|O_CREAT/ && !t0 { t0 = $2; fd = $NF }
    t0 && !t1 && $3 == "close(" fd ")" { t1 = $2 }
    /execveat\(/ && index($0, "\"Puzzle.exe\", [\"" cartella) { avviato = 1 }
    END {
      if (!t1 || !avviato) exit 1
      printf "%.3f\n", (t1 - t0) * 1000
    }' "$dir/traccia" || { echo "bench: the player was not expanded and started:" >&2; cat "$dir/traccia" >&2; exit 1; }
}
mediana() { sort -n | awk '{ v[NR] = $1 } END { printf "%.2f ms (min %.2f, max %.2f)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }

giri() {
  for _ in $(seq "$volte"); do tempo "$dir/$1"; done | mediana
}
c=$(giri compresso)
r=$(giri crudo)
[ -z "$(ls -A "$dir/tmp")" ] || { echo "bench: the stub left files behind" >&2; exit 1; }
echo "the stub expanding the player (creating its file to closing it), $volte runs: player compressed $c; stored as it is $r;" \
  "payload $(stat -c %s "$carico") bytes, player $(stat -c %s "$giocatore") bytes"
