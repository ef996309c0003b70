#!/usr/bin/env bash
# What a Windows user downloads. The zip holds the wizard alone. The installer, run silently as
# an administrator's script would, puts it under Program Files with a Start menu entry and an
# uninstaller that Windows lists; the uninstaller takes all of it away again.
#   installatore.sh WINEPREFIX INSTALLER.exe WIZARD.zip mosaiquarium.exe   (under an X server)
set -euo pipefail
export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
installatore=$2 zip=$3 programma=$4
# Nothing of the prefix keeps running for the tests after this one (the uninstaller's copy).
trap 'wineserver -k 2>/dev/null || true' EXIT
fail=0
contenuto=$(unzip -Z1 "$zip")
[ "$contenuto" = mosaiquarium.exe ] || { echo "FAIL: the zip holds: $contenuto" >&2; fail=1; }
unzip -p "$zip" mosaiquarium.exe | cmp -s - "$programma" || { echo "FAIL: the zip's wizard is not the one built" >&2; fail=1; }

unix() { winepath -u "$(wine cmd /c echo "$1" 2>/dev/null | tr -d '\r')" 2>/dev/null; }
cartella=$(unix '%ProgramW6432%')/Mosaiquarium
menu=$(unix '%ProgramData%')/Microsoft/Windows/Start\ Menu/Programs/Mosaiquarium.lnk
chiave='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Mosaiquarium'

wine "$installatore" /S
# The installer may hand over to a copy of itself: wait until the files are there.
for _ in $(seq 100); do [ -f "$cartella/Disinstalla.exe" ] && [ -f "$menu" ] && break; sleep 0.2; done
wineserver -w
cmp -s "$cartella/mosaiquarium.exe" "$programma" || { echo "FAIL: no wizard in $cartella" >&2; fail=1; }
[ -f "$menu" ] || { echo "FAIL: no Start menu entry ($menu)" >&2; fail=1; }
voce=$(wine reg query "$chiave" /v UninstallString 2>/dev/null | tr -d '\r' || true)
[[ $voce == *Disinstalla.exe* ]] || { echo "FAIL: Windows does not list the uninstaller: $voce" >&2; fail=1; }

wine "$cartella/Disinstalla.exe" /S
# The uninstaller runs from a copy of itself in %TEMP% and returns at once.
for _ in $(seq 100); do [ -e "$cartella" ] || break; sleep 0.2; done
wineserver -w
[ ! -e "$cartella" ] || { echo "FAIL: the uninstaller left $(ls -A "$cartella")" >&2; fail=1; }
[ ! -e "$menu" ] || { echo "FAIL: the uninstaller left the Start menu entry" >&2; fail=1; }
wine reg query "$chiave" >/dev/null 2>&1 && { echo "FAIL: the uninstaller left its registry key" >&2; fail=1; }
echo "zip: $contenuto; installed in $cartella with its Start menu entry, and removed again"
exit $fail
