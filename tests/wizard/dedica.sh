#!/usr/bin/env bash
# The giver's message on the command line: `--dedica FILE [--firma TEXT]` puts the file's text,
# and the signature, into the puzzle (its entry Dedica.txt, after the picture) and into the web
# page (the field "dedica" of the page's data, the entry's bytes in base64), byte for byte; a
# message the rules refuse is told, with status 1, and nothing is written.
#   dedica.sh WIZARD
set -euo pipefail
wizard=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
mkdir "$work/out" "$work/tmp" "$work/in"
convert -size 360x360 gradient:navy-gold -quality 90 "$work/tavola.jpg"

# The last entry of a puzzle named `name`: its bytes into `out`; fails when there is none or it
# does not end the file.
last_entry() {
  local puzzle=$1 name=$2 out=$3 size offset length
  size=$(stat -c %s "$puzzle")
  offset=$(LC_ALL=C grep -abo "${name//./\\.}  *[0-9]" "$puzzle" | tail -1 | cut -d: -f1)
  [ -n "$offset" ] || return 1
  length=$(dd if="$puzzle" iflag=skip_bytes,count_bytes skip="$((offset + 12))" count=8 status=none | tr -d ' ')
  [ "$((offset + 20 + length))" = "$size" ] || return 1
  tail -c "$length" "$puzzle" >"$out"
}

# The field "dedica" of a page's data, decoded.
page_field() {
  local field
  field=$(grep -o '"dedica":"[^"]*"' "$1") || return 1
  [ "$(printf '%s\n' "$field" | wc -l)" = 1 ] || return 1
  printf '%s' "$field" | cut -d'"' -f4 | base64 -d >"$2"
}

# Whether the wizard carries the Windows puzzle: then that form is checked too.
windows=()
if "$wizard" --crea "$work/tavola.jpg" "$work/out/Prova" --windows >/dev/null 2>&1; then windows=(--windows); fi
rm -f "$work/out/"*

ripeti() { local s="" i; for ((i = 0; i < $2; i++)); do s+=$1; done; printf '%s' "$s"; }
# The messages: case name, the file's bytes, the message stored ("-": refused).
names=() inputs=() stored=()
case_() { names+=("$1"); inputs+=("$2"); stored+=("$3"); }
case_ "empty" "" ""
case_ "one line" "Buon compleanno!" "Buon compleanno!"
case_ "500 characters, accents and emoji" "$(ripeti 'è🎉' 250)" "$(ripeti 'è🎉' 250)"
case_ "line breaks, CR LF and a BOM" $'\xEF\xBB\xBFCara Anna,\r\nbuon viaggio.\r\n\n' $'Cara Anna,\nbuon viaggio.\n\n'
case_ "markup and formats" $'&amp; %s %n <script>alert(1)</script>\n</script><!--' $'&amp; %s %n <script>alert(1)</script>\n</script><!--'
case_ "right to left" "שלום עולם، مرحبا بالعالم" "שלום עולם، مرحبا بالعالم"
case_ "not UTF-8" $'caf\xE9' -
case_ "501 characters" "$(ripeti 'è' 501)" -
case_ "a tab" $'a\tb' -

for i in "${!names[@]}"; do
  printf '%s' "${inputs[$i]}" >"$work/in/dedica.txt"
  for firma in "" "Niccolò 🎁"; do
    name="${names[$i]}${firma:+, signed}"
    args=(--dedica "$work/in/dedica.txt")
    [ -n "$firma" ] && args+=(--firma "$firma")
    if [ "${stored[$i]}" = - ] || { [ -z "${stored[$i]}" ] && [ -n "$firma" ]; }; then
      for form in "Mare ${windows[*]}" "Mare.html --web"; do
        read -r output option <<<"$form"
        status=0
        out=$(TMPDIR="$work/tmp" "$wizard" --crea "$work/tavola.jpg" "$work/out/$output" $option "${args[@]}" 2>&1) || status=$?
        [ "$status" = 1 ] || fail "$name, $output: exit status $status, expected 1 ($out)"
        [ "$(printf '%s\n' "$out" | wc -l)" = 1 ] || fail "$name, $output: expected one line, got: $out"
        [ -z "$(ls -A "$work/out" "$work/tmp" | grep -v ':$' | grep .)" ] || fail "$name, $output: left behind: $(ls -A "$work/out" "$work/tmp")"
        echo "$name, $output: $out"
      done
      continue
    fi
    # What the entry holds: the message, then the separator 0x1E and the signature.
    printf '%s' "${stored[$i]}" >"$work/atteso"
    [ -n "$firma" ] && printf '\x1E%s' "$firma" >>"$work/atteso"
    status=0
    out=$("$wizard" --crea "$work/tavola.jpg" "$work/out/Mare" "${windows[@]}" "${args[@]}" 2>&1) || status=$?
    [ "$status" = 0 ] || fail "$name: exit status $status ($out)"
    for puzzle in Mare ${windows:+Mare.exe}; do
      if [ -z "${stored[$i]}" ]; then
        last_entry "$work/out/$puzzle" matrix.jpg "$work/letto" || fail "$name, $puzzle: the picture is not the last entry"
      elif last_entry "$work/out/$puzzle" Dedica.txt "$work/letto"; then
        cmp -s "$work/letto" "$work/atteso" || fail "$name, $puzzle: the entry holds $(od -c "$work/letto" | head -3)"
      else
        fail "$name, $puzzle: no entry Dedica.txt at the end"
      fi
    done
    out=$("$wizard" --crea "$work/tavola.jpg" "$work/out/Mare.html" --web "${args[@]}" 2>&1) || fail "$name, page: $out"
    if page_field "$work/out/Mare.html" "$work/letto"; then
      cmp -s "$work/letto" "$work/atteso" || fail "$name, page: the field holds $(od -c "$work/letto" | head -3)"
    else
      fail "$name, page: no field \"dedica\" of base64"
    fi
    echo "$name: $(stat -c %s "$work/atteso") bytes, in the puzzle and the page"
    rm -f "$work/out/"*
  done
done

# The messages name the file and say what is wrong.
printf 'caf\xE9' >"$work/in/latino1.txt"
ripeti 'è' 501 >"$work/in/lunga.txt"
head -c 1000000 /dev/zero | tr '\0' x >"$work/in/enorme.txt"
ripeti x 41 >"$work/firma"
for c in "latino1.txt||non è UTF-8 valido" "lunga.txt||ha 501 caratteri, al massimo 500" \
  "enorme.txt||il file è troppo grande" "manca.txt||No such file" \
  "lunga.txt|$(<"$work/firma")|ha 501 caratteri" "|$(<"$work/firma")|firma, il testo ha 41 caratteri, al massimo 40" \
  "|Anna|firma senza una dedica"; do
  IFS='|' read -r file firma want <<<"$c"
  args=()
  [ -n "$file" ] && args+=(--dedica "$work/in/$file")
  [ -n "$firma" ] && args+=(--firma "$firma")
  status=0
  out=$("$wizard" --crea "$work/tavola.jpg" "$work/out/Mare" "${args[@]}" 2>&1) || status=$?
  [ "$status" = 1 ] || fail "$c: exit status $status"
  grep -qF "$want" <<<"$out" || fail "$c: $out"
  [ -z "$file" ] || grep -qF "$work/in/$file" <<<"$out" || fail "$c: the file is not named: $out"
  [ -z "$(ls -A "$work/out")" ] || fail "$c: left behind: $(ls -A "$work/out")"
done
# An option without its value is a wrong command line.
for a in --dedica --firma; do
  status=0
  "$wizard" --crea "$work/tavola.jpg" "$work/out/Mare" $a >/dev/null 2>&1 || status=$?
  [ "$status" = 2 ] || fail "$a without its value: exit status $status"
done
out=$("$wizard" --help)
for option in --dedica --firma; do
  grep -q -- "$option" <<<"$out" || fail "--help does not tell about $option"
done

exit $((failures > 0))
