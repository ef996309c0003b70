#!/usr/bin/env bash
# The layout check passes on a tree laid out as .clang-format says, fails and names the file when
# one source is not, and --fix mends it.
set -euo pipefail
formato="$1"; stile="$2"
t=$(mktemp -d); trap 'rm -rf "$t"' EXIT
git -C "$t" init -q
cp "$stile" "$t/.clang-format"
printf 'int Somma(int a, int b) { return a + b; }\n' >"$t/buono.cpp"
git -C "$t" add -A
"$formato" "$t" || { echo "FAIL: a laid-out tree was refused"; exit 1; }
printf 'int   Somma( int a,int b ){\nreturn a+b;}\n' >"$t/storto.h"
git -C "$t" add -A
if out=$("$formato" "$t" 2>&1); then echo "FAIL: a badly laid-out file passed"; exit 1; fi
grep -q 'storto.h' <<<"$out" || { echo "FAIL: the file is not named: $out"; exit 1; }
grep -q 'buono.cpp' <<<"$out" && { echo "FAIL: a good file is named: $out"; exit 1; }
"$formato" --fix "$t"
"$formato" "$t" || { echo "FAIL: --fix did not mend the layout"; exit 1; }
echo ok
