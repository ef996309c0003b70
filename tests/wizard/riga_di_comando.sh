#!/usr/bin/env bash
# The wizard's command line: `mosaiquarium --crea PICTURE PUZZLE [--web]` writes the puzzle
# (with --web as a web page) or says why not, with its exit status, and leaves nothing
# half-written behind.
#   riga_di_comando.sh WIZARD PICTURE
set -euo pipefail
wizard=$1 picture=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# case: expected status, what the output folder must hold afterwards, the arguments; the
# wizard's line is left in $out
check() {
  local name=$1 want=$2 left=$3
  shift 3
  local status=0
  out=$(TMPDIR="$work/tmp" "${prefix[@]}" "$wizard" "$@" 2>&1) || status=$?
  [ "$status" = "$want" ] || fail "$name: exit status $status, expected $want ($out)"
  [ "$(printf '%s\n' "$out" | wc -l)" = 1 ] || fail "$name: expected one line, got: $out"
  # A name may hold any byte; none below 0x20 but the line's end may reach the terminal.
  ! printf '%s' "$out" | LC_ALL=C grep -q '[[:cntrl:]]' || fail "$name: control bytes in the line: $(printf '%s' "$out" | od -c | head -3)"
  local now
  now=$(cd "$work/out" && LC_ALL=C ls -A | tr '\n' ' ')
  [ "$now" = "$left" ] || fail "$name: the output folder holds '$now', expected '$left'"
  [ -z "$(ls -A "$work/tmp")" ] || fail "$name: left in TMPDIR: $(ls -A "$work/tmp")"
  echo "$name: $out"
}

# The last entry of a puzzle: its name, and its bytes into a file.
entry() {
  local puzzle=$1 out=$2 size offset name length
  size=$(stat -c %s "$puzzle")
  offset=$(grep -abo 'matrix\.[A-Za-z]*  *[0-9]' "$puzzle" | tail -1 | cut -d: -f1)
  # dd reads just the field: `tail | head` would die of SIGPIPE on a large file, now and then.
  name=$(dd if="$puzzle" iflag=skip_bytes,count_bytes skip="$offset" count=12 status=none | tr -d ' ')
  length=$(dd if="$puzzle" iflag=skip_bytes,count_bytes skip="$((offset + 12))" count=8 status=none | tr -d ' ')
  [ "$((offset + 20 + length))" = "$size" ] || { echo "?"; return; }
  tail -c "$length" "$puzzle" >"$out"
  echo "$name"
}

# What the wizard is started through (a limit, a signal disposition), for the cases that need one.
prefix=()
mkdir "$work/out" "$work/tmp"
printf 'not a picture' >"$work/rotta.jpg"
truncate -s 100000000 "$work/enorme.jpg"
: >"$work/file"
convert -size 360x360 gradient:navy-gold -quality 90 "$work/tavola.jpg"

check "usage" 2 "" --crea
check "version" 0 "" --version
out=$("$wizard" --help) || fail "--help: exit status $?"
for option in --crea --web --originale --help --version; do
  grep -q -- "$option" <<<"$out" || fail "--help does not tell about $option"
done
check "usage, option alone" 2 "" --crea --originale "$picture"
check "unknown option" 2 "" --cera "$picture" "$work/out/Mare"
check "missing picture" 1 "" --crea "$work/nessuna.jpg" "$work/out/Mare"
check "unreadable picture" 1 "" --crea "$work/rotta.jpg" "$work/out/Mare"
check "unreadable picture, kept as it is" 1 "" --crea --originale "$work/rotta.jpg" "$work/out/Mare"
cp "$picture" "$work/Mare.png"
check "extension the player does not look for" 1 "" --crea "$work/Mare.png" "$work/out/Mare"
check "picture over the limit" 1 "" --crea "$work/enorme.jpg" "$work/out/Mare"
check "picture over the limit, kept as it is" 1 "" --crea --originale "$work/enorme.jpg" "$work/out/Mare"
check "folder that is a file" 1 "" --crea "$picture" "$work/file/Mare"

# By default the picture is fitted to the board: a 360 by 360 JPEG named matrix.jpg.
check "written" 0 "Mare " --crea "$picture" "$work/out/Mare"
[ -x "$work/out/Mare" ] || fail "the puzzle is not executable"
[ "$(head -c 4 "$work/out/Mare" | od -An -c | tr -d ' ')" = '177ELF' ] || fail "the puzzle does not start with its program"
[ "$(entry "$work/out/Mare" "$work/voce")" = matrix.jpg ] || fail "the fitted picture's entry is not matrix.jpg"
[ "$(identify -format '%m %wx%h' "$work/voce")" = "JPEG 360x360" ] || fail "the fitted picture is not a 360x360 JPEG"
! cmp -s "$work/voce" "$picture" || fail "the picture was stored as it is"
echo "written: $(stat -c %s "$work/out/Mare") bytes, the fitted picture $(stat -c %s "$work/voce") bytes"

# --originale: the picture's own bytes, named after its extension.
check "written as it is" 0 "Mare " --crea --originale "$picture" "$work/out/Mare"
[ "$(entry "$work/out/Mare" "$work/voce")" = "matrix.${picture##*.}" ] || fail "the picture's entry is not named after it"
cmp -s "$work/voce" "$picture" || fail "the puzzle does not end with the picture's own bytes"

# A picture that is the board already is stored as it is.
check "board-sized picture" 0 "Mare " --crea "$work/tavola.jpg" "$work/out/Mare"
entry "$work/out/Mare" "$work/voce" >/dev/null
cmp -s "$work/voce" "$work/tavola.jpg" || fail "a 360x360 picture was not stored as it is"

# The same puzzle as a web page: the same checks, the page beside the program.
check "page: unreadable picture" 1 "Mare " --crea "$work/rotta.jpg" "$work/out/Mare.html" --web
check "page: picture over the limit" 1 "Mare " --crea "$work/enorme.jpg" "$work/out/Mare.html" --web
check "page: folder that is a file" 1 "Mare " --crea "$picture" --web "$work/file/Mare.html"
mkdir "$work/out/sola-lettura"
chmod 555 "$work/out/sola-lettura"
check "page: folder that cannot be written" 1 "Mare sola-lettura " --crea "$picture" "$work/out/sola-lettura/Mare.html" --web
[ -z "$(ls -A "$work/out/sola-lettura")" ] || fail "something was left in the read-only folder"
chmod 755 "$work/out/sola-lettura"
rmdir "$work/out/sola-lettura"
check "page: two options" 2 "Mare " --crea "$picture" "$work/out/Mare.html" --web --cera
check "page: written" 0 "Mare Mare.html " --crea "$picture" "$work/out/Mare.html" --web
[ -x "$work/out/Mare.html" ] && fail "the page is executable"
# Fitted by default, as the program: the page carries a JPEG made by the wizard, as large as the
# picture's smaller side (the sample's 400 pixels), which its data: URL says.
grep -q "data:image/jpeg;lato=400;base64,/9j/" "$work/out/Mare.html" || fail "the page does not carry its fitted JPEG"
# A page is named as a page: ".html" is added to a name without it, in any letter case.
check "page: .html added" 0 "Mare Mare.html " --crea "$picture" "$work/out/Mare" --web
[ "$(head -c 4 "$work/out/Mare" | od -An -c | tr -d ' ')" = '177ELF' ] || fail "page: .html added: the program was replaced"
check "page: .HTML kept" 0 "Mare Mare.HTML Mare.html " --crea "$picture" "$work/out/Mare.HTML" --web
rm "$work/out/Mare.HTML"
check "page: written as it is" 0 "Mare Mare.html " --crea --originale "$picture" "$work/out/Mare.html" --web
[ -x "$work/out/Mare.html" ] && fail "the page is executable"
head -c 15 "$work/out/Mare.html" | grep -q '<!DOCTYPE html>' || fail "the page does not start as a web page"
grep -q "data:image/jpeg;base64,$(head -c 300 "$picture" | base64 -w0 | head -c 200)" "$work/out/Mare.html" ||
  fail "the page does not carry the picture's bytes"
echo "page: $(stat -c %s "$work/out/Mare.html") bytes"

# A one-colour 3000 by 3000 GIF whose encoder goes on with a full LZW table rather than clearing
# it (gifsicle --resize 3000x3000 of a 100 by 100 red GIF): read whole to be fitted, and as it is.
grande=$(dirname "$0")/../support/fixtures/rossa-tabella-piena.gif
check "full-table GIF: written" 0 "Mare Mare.html " --crea "$grande" "$work/out/Mare"
[ "$(entry "$work/out/Mare" "$work/voce")" = matrix.jpg ] || fail "full-table GIF: the fitted picture's entry is not matrix.jpg"
[ "$(convert "$work/voce" -format '%[fx:minima.r>0.9 && maxima.g<0.1 && maxima.b<0.1]' info:)" = 1 ] ||
  fail "full-table GIF: the fitted picture is not all red"
check "full-table GIF: written as it is" 0 "Mare Mare.html " --crea --originale "$grande" "$work/out/Mare"
entry "$work/out/Mare" "$work/voce" >/dev/null
cmp -s "$work/voce" "$grande" || fail "full-table GIF: the puzzle does not end with the picture's own bytes"

# Nothing that is not a puzzle's is replaced: never the picture itself, under any name ...
rm -f "$work/out/Mare" "$work/out/Mare.html"
cp "$picture" "$work/out/Foto.jpg"
cp "$picture" "$work/copia.jpg"
ln -s Foto.jpg "$work/out/simbolico.jpg"
ln "$work/out/Foto.jpg" "$work/out/fisico.jpg"
# A page's name ends with .html: it can be the picture only through a link.
ln -s Foto.jpg "$work/out/simbolica.html"
ln "$work/out/Foto.jpg" "$work/out/fisica.html"
for output in Foto.jpg simbolico.jpg fisico.jpg "simbolica.html --web" "fisica.html --web"; do
  read -r name web <<<"$output"
  check "the picture as output: $output" 1 "Foto.jpg fisica.html fisico.jpg simbolica.html simbolico.jpg " --crea --originale "$work/out/Foto.jpg" "$work/out/$name" $web
  grep -q "è il file dell'immagine" <<<"$out" || fail "the picture as output: $output: $out"
  cmp -s "$work/out/Foto.jpg" "$work/copia.jpg" || fail "the picture as output: $output: the picture changed"
done
rm "$work/out/Foto.jpg" "$work/out/simbolico.jpg" "$work/out/fisico.jpg" "$work/out/simbolica.html" "$work/out/fisica.html"

# ... nor a named pipe, a socket or a device: only a regular file is replaced.
mkfifo "$work/out/tubo" "$work/out/tubo.html"
for presa in presa presa.html; do
  perl -MSocket -e 'socket(S, PF_UNIX, SOCK_STREAM, 0) && bind(S, pack_sockaddr_un($ARGV[0])) or die "$!\n"' "$work/out/$presa"
done
for output in tubo presa "tubo.html --web" "presa.html --web"; do
  read -r name web <<<"$output"
  check "a $output as output" 1 "presa presa.html tubo tubo.html " --crea "$picture" "$work/out/$name" $web
  grep -q "non è un file ordinario" <<<"$out" || fail "a $output as output: $out"
done
[ -p "$work/out/tubo" ] && [ -S "$work/out/presa" ] && [ -p "$work/out/tubo.html" ] && [ -S "$work/out/presa.html" ] ||
  fail "a pipe or a socket was replaced"
rm "$work/out/tubo" "$work/out/presa" "$work/out/tubo.html" "$work/out/presa.html"
# Devices as root, in a mount namespace of the test's own whose /dev is a fresh file system.
if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
  devices=$(unshare -m --propagation private sh -c '
    mount -t tmpfs none /dev && mknod -m 666 /dev/null c 1 3 && mknod -m 666 /dev/zero c 1 5 &&
      mknod -m 666 /dev/full c 1 7 && mknod -m 666 /dev/null.html c 1 3 || exit 1
    for d in null zero full "null.html --web"; do
      set -- "$1" "$2" $d
      out=$("$1" --crea "$2" /dev/$3 $4 2>&1); status=$?
      [ -c /dev/$3 ] || echo "/dev/$d: replaced"
      [ "$status" = 1 ] || echo "/dev/$d: status $status"
      case $out in *"non è un file ordinario"*) ;; *) echo "/dev/$d: $out" ;; esac
    done
    ls -A /dev | grep -v "^\(null\|zero\|full\|null.html\)$" | sed "s/^/left in \/dev: /"' sh "$wizard" "$picture")
  [ -z "$devices" ] || fail "devices as output: $devices"
else
  echo "devices as output: skipped (needs root and a private mount namespace)"
fi

# Names holding a line break, ESC and BEL reach the terminal as escapes, on success and failure.
strana=$'Ma\nre\e]0;owned\a'
check "a name with control characters, written" 0 "${strana//$'\n'/ } " --crea "$picture" "$work/out/$strana"
grep -qF 'Ma\nre\x1b]0;owned\x07' <<<"$out" || fail "the name is not escaped: $out"
rm -f "$work/out/$strana"
check "a name with control characters, refused" 1 "" --crea "$work/$strana.jpg" "$work/out/Mare"
grep -qF 'Ma\nre\x1b]0;owned\x07.jpg' <<<"$out" || fail "the name is not escaped: $out"

# A file size limit: the write fails and is told, as any failed write; nothing is left.
prefix=(sh -c 'ulimit -f 64 && exec "$@"' sh)
check "a file size limit" 1 "" --crea "$picture" "$work/out/Mare"
grep -q "File too large" <<<"$out" || fail "a file size limit: $out"
check "a file size limit, page" 1 "" --crea "$picture" "$work/out/Mare.html" --web
prefix=()

# Every signal that ends the wizard from outside removes the new puzzle first. The picture is a
# named pipe whose writer sends nothing, which holds the write open.
mkfifo "$work/tubo.jpg"
exec 3<>"$work/tubo.jpg"
ulimit -c 0
for signal in HUP INT QUIT USR1 USR2 ALRM PIPE TERM XCPU VTALRM PROF; do
  env --default-signal TMPDIR="$work/tmp" "$wizard" --crea --originale "$work/tubo.jpg" "$work/out/Mare" 2>/dev/null &
  pid=$!
  for _ in $(seq 200); do
    [ -n "$(ls -A "$work/out")" ] && break
    sleep 0.05
  done
  [ -n "$(ls -A "$work/out")" ] || fail "SIG$signal: the write never started"
  kill -s "$signal" "$pid"
  status=0
  wait "$pid" || status=$?
  [ "$status" = $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal: exit status $status"
  [ -z "$(ls -A "$work/out")" ] || fail "SIG$signal: left behind: $(ls -A "$work/out")"
done
exec 3>&-
echo "signals during a write: nothing left"

# A line that cannot be written is a failure, told on standard error; the puzzle stays: it was made.
for where in closed full; do
  status=0
  if [ "$where" = closed ]; then
    out=$(TMPDIR="$work/tmp" "$wizard" --crea "$picture" "$work/out/Mare" 2>&1 >&-) || status=$?
  else
    out=$(TMPDIR="$work/tmp" "$wizard" --crea "$picture" "$work/out/Mare" 2>&1 >/dev/full) || status=$?
  fi
  [ "$status" = 1 ] || fail "standard output $where: exit status $status ($out)"
  [ "$(printf '%s\n' "$out" | wc -l)" = 1 ] || fail "standard output $where: expected one line, got: $out"
  grep -q "Impossibile scrivere sull'uscita standard" <<<"$out" || fail "standard output $where: $out"
  [ -x "$work/out/Mare" ] || fail "standard output $where: the puzzle was not made"
  rm -f "$work/out/Mare"
  echo "standard output $where: $out"
done
status=0
"$wizard" --version >/dev/full 2>/dev/null || status=$?
[ "$status" = 1 ] || fail "--version into a full device: exit status $status"

exit $((failures > 0))
