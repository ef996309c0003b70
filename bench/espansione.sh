#!/usr/bin/env bash
# How long the stub takes to unpack the player it carries: the built payload (stub + header + the
# compressed player) run as a puzzle, timed from the stub's start (its execve) to the player's
# (the execve of the unpacked file), so the private folder, the expansion with its writes and the
# start of the player are in it. Against it, the same with the player stored as it is (copied,
# not expanded). strace --seccomp-bpf stops only at those calls (execveat, for the player). The player is started
# without a display, so it ends at once. The work is checked: the second execve is the unpacked
# player's, in the private folder, and succeeds (the stub starts it only once it has expanded it
# to its declared length and checksum).
# Usage: bench/espansione.sh <build-dir>; MQ_BENCH_RUNS sets the number of runs (40).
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

# Milliseconds from the stub's execve to the player's execveat, in one run of puzzle $1.
tempo() {
  env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR="$dir/tmp" ${MQ_BENCH_PRIORITA:-} strace --seccomp-bpf -f -ttt -s 256 -e trace=execve,execveat -e signal=none \
    -o "$dir/traccia" "$1" >/dev/null 2>&1 || true
  awk -v cartella="$dir/tmp/" 'BEGIN { n = 0 } /execve(at)?\(/ && !/resumed/ { t[n] = $2; riga[n++] = $0 }
    END {
      if (n < 2 || index(riga[1], "\"Puzzle.exe\", [\"" cartella) == 0 || riga[1] !~ /= 0$/) exit 1
      printf "%.3f\n", (t[1] - t[0]) * 1000
    }' "$dir/traccia" || { echo "bench: the player was not started from its folder:" >&2; cat "$dir/traccia" >&2; exit 1; }
}
mediana() { sort -n | awk '{ v[NR] = $1 } END { printf "%.2f ms (min %.2f, max %.2f)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }

giri() {
  for _ in $(seq "$volte"); do tempo "$dir/$1"; done | mediana
}
c=$(giri compresso)
r=$(giri crudo)
[ -z "$(ls -A "$dir/tmp")" ] || { echo "bench: the stub left files behind" >&2; exit 1; }
echo "stub start to the player's start, $volte runs: player compressed $c; stored as it is $r;" \
  "payload $(stat -c %s "$carico") bytes, player $(stat -c %s "$giocatore") bytes"
