# Checks shared by the install and package tests: the installed tree under a prefix.
# Sourced; the caller has `set -euo pipefail`.

fail() { echo "FAIL: $*" >&2; exit 1; }

# The file's mode as octal digits.
modo() { stat -c %a "$1"; }

# Width and height of a PNG file, from its IHDR chunk.
png_size() {
  local sig
  sig=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
  [[ $sig == 89504e470d0a1a0a ]] || { echo "not-png"; return; }
  local w h
  w=$(od -An -tu4 --endian=big -j16 -N4 "$1" | tr -d ' ')
  h=$(od -An -tu4 --endian=big -j20 -N4 "$1" | tr -d ' ')
  echo "${w}x${h}"
}

# The value of key $2 in the [Desktop Entry] group of file $1 (empty when absent).
desktop_key() {
  awk -v k="$2" '
    /^\[/ { grp = ($0 == "[Desktop Entry]"); next }
    grp && index($0, k "=") == 1 { print substr($0, length(k) + 2); exit }' "$1"
}

# check_tree <prefix> <built wizard>: exactly the expected files, the wizard byte for
# byte as built and executable, the menu entry pointing at it, the icons it names.
check_tree() {
  local root=$1 built=$2
  local desktop=share/applications/org.example.Mosaiquarium.desktop
  local expected got
  expected=$(printf '%s\n' bin/mosaiquarium "$desktop" \
    share/metainfo/org.example.Mosaiquarium.metainfo.xml \
    share/man/man6/mosaiquarium.6.gz \
    share/doc/mosaiquarium/copyright share/doc/mosaiquarium/changelog.gz \
    share/lintian/overrides/mosaiquarium \
    share/icons/hicolor/128x128/apps/mosaiquarium.png \
    share/icons/hicolor/32x32/apps/mosaiquarium.png \
    share/icons/hicolor/64x64/apps/mosaiquarium.png | sort)
  got=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort)
  [[ $got == "$expected" ]] || fail "installed files under $root:
$got
expected:
$expected"

  cmp -s "$built" "$root/bin/mosaiquarium" || fail "bin/mosaiquarium differs from $built"
  [[ -x $root/bin/mosaiquarium && $(modo "$root/bin/mosaiquarium") == 755 ]] \
    || fail "bin/mosaiquarium has mode $(modo "$root/bin/mosaiquarium")"

  local d=$root/$desktop
  [[ $(modo "$d") == 644 ]] || fail "$desktop has mode $(modo "$d")"
  [[ $(head -n1 "$d") == "[Desktop Entry]" ]] || fail "$desktop does not start with its group"
  local key want
  while IFS='|' read -r key want; do
    [[ $(desktop_key "$d" "$key") == "$want" ]] \
      || fail "$desktop: $key='$(desktop_key "$d" "$key")', expected '$want'"
  done <<'TABLE'
Type|Application
Name|Mosaiquarium
Comment|Crea puzzle personalizzati da regalare
Exec|mosaiquarium
Icon|mosaiquarium
Terminal|false
Categories|Game;LogicGame;Graphics;
TABLE
  # The entry starts the installed program by name and shows the installed icon.
  [[ -x $root/bin/$(desktop_key "$d" Exec) ]] || fail "Exec does not name the installed program"
  local size icon
  for size in 32 64 128; do
    icon=$root/share/icons/hicolor/${size}x${size}/apps/$(desktop_key "$d" Icon).png
    [[ $(png_size "$icon") == "${size}x${size}" ]] \
      || fail "$icon is $(png_size "$icon"), expected ${size}x${size}"
    [[ $(modo "$icon") == 644 ]] || fail "$icon has mode $(modo "$icon")"
  done

  desktop-file-validate "$d" || fail "desktop-file-validate rejects $desktop"
  appstreamcli validate --no-net "$root/share/metainfo/org.example.Mosaiquarium.metainfo.xml" >&2 \
    || fail "appstreamcli rejects the metadata"
  local f
  for f in share/man/man6/mosaiquarium.6.gz share/doc/mosaiquarium/changelog.gz; do
    gzip -t "$root/$f" || fail "$f is not a whole gzip file"
  done
  man -l "$root/share/man/man6/mosaiquarium.6.gz" 2>&1 >/dev/null | grep . && fail "the manual page has faults"
  return 0
}
