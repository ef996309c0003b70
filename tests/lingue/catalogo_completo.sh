#!/usr/bin/env bash
# Every text the programs' code hands to Tr or marks with N_, and every text the web page's
# script hands to T, has a translation in every catalogue under po/, and no catalogue keeps a
# text the code no longer has.
#   catalogo_completo.sh SOURCE_DIR
set -euo pipefail
top=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/mq-catalogo.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$top"
mapfile -t sorgenti < <(find package immagine player wizard web -name '*.cpp' -o -name '*.h' | sort)
xgettext --from-code=UTF-8 --language=C++ -k -kTr -kN_ --no-wrap -o "$work/testi.pot" "${sorgenti[@]}" 2>/dev/null
mapfile -t pagina < <(find web -name '*.js' | sort)
xgettext --from-code=UTF-8 --language=JavaScript -k -kT --no-wrap -j -o "$work/testi.pot" "${pagina[@]}" 2>/dev/null
[ -s "$work/testi.pot" ] || { echo "FAIL: no marked texts found" >&2; exit 1; }
stato=0
for po in po/*.po; do
  # Every marked text translated (an untranslated entry counts as missing).
  msgcmp "$po" "$work/testi.pot" 2>"$work/mancanti" || {
    echo "FAIL: $po lacks translations:" >&2
    grep -A1 'this message' "$work/mancanti" | head -40 >&2
    stato=1
  }
  # No entry the code does not use any more.
  msgcmp --use-untranslated "$work/testi.pot" "$po" 2>"$work/in_piu" || {
    echo "FAIL: $po has texts the code no longer uses:" >&2
    grep -A1 'this message' "$work/in_piu" | head -40 >&2
    stato=1
  }
  n=$(grep -c '^msgid "[^"]' "$po" || true)
  echo "$po: every marked text translated ($n entries)"
done
exit $stato
