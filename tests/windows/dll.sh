#!/usr/bin/env bash
# A Windows program needs only DLLs that every Windows 10 has: nothing of MinGW's beside it.
#   dll.sh PROGRAM.exe...
set -euo pipefail
sistema=" kernel32.dll user32.dll gdi32.dll gdiplus.dll comctl32.dll comdlg32.dll ole32.dll oleaut32.dll
  shell32.dll advapi32.dll winmm.dll winspool.drv ws2_32.dll imm32.dll msvcrt.dll shlwapi.dll version.dll "
failures=0
for p in "$@"; do
  dll=$(x86_64-w64-mingw32-objdump -p "$p" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
  [ -n "$dll" ] || { echo "FAIL: $p: objdump found no imports" >&2; failures=1; }
  for d in $dll; do
    [[ $sistema == *" $d "* ]] || { echo "FAIL: $p needs $d, which Windows does not have" >&2; failures=1; }
  done
  sub=$(x86_64-w64-mingw32-objdump -p "$p" | sed -n 's/^Subsystem\s*//p')
  [[ $sub == *"Windows GUI"* ]] || { echo "FAIL: $p is not a window program: $sub" >&2; failures=1; }
  x86_64-w64-mingw32-objdump -f "$p" | grep -q "x86-64" || { echo "FAIL: $p is not 64-bit" >&2; failures=1; }
  echo "$(basename "$p"): $(echo $dll)"
done
exit $failures
