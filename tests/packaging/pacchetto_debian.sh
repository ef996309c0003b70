#!/usr/bin/env bash
# The Debian package as a user and Debian's own checker meet it.
#
#   pacchetto_debian.sh lint CPACK BUILD
#       lintian finds no error and no warning (the shipped overrides aside)
#   pacchetto_debian.sh installa ROOT_KIND CPACK BUILD PICTURE
#       installed with apt into a copy of a clean Debian root (scripts/old-root clean11 or
#       clean12), the package pulls in what it needs; the installed wizard writes a puzzle
#       from its command line there, and its window opens under Xvfb
set -euo pipefail
mode=${1:?mode}
shift
top=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/test_install_lib.sh"
source "$top/scripts/xvfb.sh"
source "$top/scripts/radice.sh"

trap radice_pulisci EXIT

# Makes the package into a fresh folder and prints its path.
make_deb() {
  local cpack=$1 build=$2 out
  out=$(mktemp -d "${TMPDIR:-/tmp}/mq-deb.XXXXXX")
  cleanup_dirs+=("$out")
  (cd "$build" && "$cpack" -G DEB -B "$out" --config "$build/CPackConfig.cmake") >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log" >&2; fail "cpack failed"; }
  ls "$out"/mosaiquarium_*.deb
}

case $mode in
  lint)
    deb=$(make_deb "$1" "$2")
    # Lintian checks as a user with no privileges would have it; root only warns about it.
    lintian --fail-on error,warning --display-level '>=warning' "$deb" >"$deb.lintian" 2>&1 ||
      { cat "$deb.lintian" >&2; fail "lintian reports errors or warnings"; }
    ! grep -E '^[EW]:' "$deb.lintian" || fail "lintian reports the lines above"
    # Every override still answers a finding: none is left over from an older build.
    lintian --display-level '>=warning' --show-overrides "$deb" 2>&1 | grep -q 'unused-override' &&
      fail "an override answers nothing"
    echo "lintian: no error or warning ($(basename "$deb"))"
    ;;

  installa)
    kind=$1 cpack=$2 build=$3 picture=$4
    deb=$(make_deb "$cpack" "$build")
    clean=$("$top/scripts/old-root" "$kind")
    # A full copy: apt and dpkg write in place, and the clean root must stay clean.
    root=$(mktemp -d "$(dirname "$clean")/installa-$kind.XXXXXX")
    cleanup_dirs+=("$root")
    cp -a "$clean/." "$root/"
    cp "$deb" "$picture" "$root/tmp/"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    in_root() {
      radice_esegui "$root" HOME=/root LANG=C.UTF-8 DISPLAY="${DISPLAY:-}" DEBIAN_FRONTEND=noninteractive -- "$@"
    }
    in_root apt-get update -qq >"$root/tmp/apt.log" 2>&1 || { cat "$root/tmp/apt.log" >&2; fail "apt-get update"; }
    in_root apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")" >>"$root/tmp/apt.log" 2>&1 ||
      { tail -30 "$root/tmp/apt.log" >&2; fail "apt could not install the package on $kind"; }
    # Every library the installed wizard loads is there: apt pulled in what it needs.
    missing=$(in_root ldd /usr/bin/mosaiquarium | grep 'not found' || true)
    [ -z "$missing" ] || fail "after apt, the wizard still lacks: $missing"

    mkdir "$root/tmp/out"
    in_root /usr/bin/mosaiquarium --crea "/tmp/$(basename "$picture")" /tmp/out/Mare ||
      fail "the installed wizard did not write a puzzle on $kind"
    [ -x "$root/tmp/out/Mare" ] || fail "the written puzzle is not executable"

    xvfb_avvia 1024x768x24 || fail "Xvfb did not start"
    in_root /usr/bin/mosaiquarium 2>"$root/tmp/errori" &
    wizard=$!
    cleanup_pids+=("$wizard")
    opened=0
    for _ in $(seq 100); do
      if xdotool search --onlyvisible --name '^Mosaiquarium$' >/dev/null 2>&1; then
        opened=1
        break
      fi
      kill -0 "$wizard" 2>/dev/null || break
      sleep 0.2
    done
    [ $opened = 1 ] || { cat "$root/tmp/errori" >&2; fail "the installed wizard's window did not open on $kind"; }
    kill "$wizard"
    echo "$kind: apt installed the package and what it needs; the wizard wrote a puzzle and opened its window"
    ;;

  *) fail "unknown mode $mode" ;;
esac
