#!/usr/bin/env bash
# Makes the Debian package into a fresh folder, reads its control fields and contents,
# and unpacks it to compare the wizard with the built file.
#   test_install_deb.sh <cpack> <build dir> <built wizard file> <version>
set -euo pipefail
cpack=$1 build=$2 built=$3 version=$4
source "$(dirname "$0")/test_install_lib.sh"

[[ -s $built ]] || fail "no built wizard at $built"
work=$(mktemp -d "${TMPDIR:-/tmp}/mq-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT

(cd "$build" && "$cpack" -G DEB -B "$work/out" --config "$build/CPackConfig.cmake") \
  >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  find "$work/out" -name PreinstallOutput.log -exec tail -n 30 {} + >&2 || true
  fail "cpack failed"
}

arch=$(dpkg --print-architecture)
deb=$work/out/mosaiquarium_${version}_${arch}.deb
[[ -f $deb ]] || { ls -l "$work/out" >&2; fail "no $(basename "$deb")"; }

field() { dpkg-deb -f "$deb" "$1"; }
while IFS='|' read -r key want; do
  [[ $(field "$key") == "$want" ]] || fail "control $key='$(field "$key")', expected '$want'"
done <<TABLE
Package|mosaiquarium
Version|$version
Architecture|$arch
Section|graphics
Recommends|libasound2, fonts-dejavu-extra
TABLE
# Depends is computed from the wizard's libraries, with the least versions its symbols need:
# the C library of the old baseline, never this machine's.
depends=$(field Depends)
for lib in libc6 libx11-6 libxft2 libfontconfig1; do
  [[ $depends =~ (^|, )$lib($|,|\ \() ]] || fail "Depends '$depends' lacks $lib"
done
[[ $depends =~ libc6\ \(\>=\ 2\.([0-9]+)\) ]] && ((BASH_REMATCH[1] <= 31)) ||
  fail "Depends '$depends' asks for a C library newer than 2.31"
[[ $(field Maintainer) == *@example.org* ]] || fail "Maintainer '$(field Maintainer)'"
[[ -n $(field Description) ]] || fail "no Description"

# Contents: the wizard owned by root with mode 755, everything under /usr.
listing=$(dpkg-deb -c "$deb")
grep -Eq '^-rwxr-xr-x root/root +[0-9]+ .* \./usr/bin/mosaiquarium$' <<<"$listing" \
  || fail "wizard entry in the package: $(grep mosaiquarium\$ <<<"$listing")"
size=$(stat -c %s "$built")
grep -Eq "^-rwxr-xr-x root/root +$size .* \./usr/bin/mosaiquarium\$" <<<"$listing" \
  || fail "the packaged wizard is not $size bytes long"
! grep -Ev ' \./usr/' <<<"$listing" | grep -Ev ' \./$' | grep -q . \
  || fail "files outside /usr: $(grep -Ev ' \./(usr/.*)?$' <<<"$listing")"

dpkg-deb -x "$deb" "$work/root"
check_tree "$work/root/usr" "$built"
echo "debian package: ok ($(basename "$deb"), $(stat -c %s "$deb") bytes)"
