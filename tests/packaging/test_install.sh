#!/usr/bin/env bash
# Installs the build into fresh prefixes, plainly and with --strip, and checks the tree.
#   test_install.sh <cmake> <build dir> <built wizard file>
set -euo pipefail
cmake=$1 build=$2 built=$3
source "$(dirname "$0")/test_install_lib.sh"

[[ -s $built ]] || fail "no built wizard at $built"
work=$(mktemp -d "${TMPDIR:-/tmp}/mq-install.XXXXXX")
trap 'rm -rf "$work"' EXIT

for mode in plain strip; do
  args=()
  [[ $mode == strip ]] && args=(--strip)
  "$cmake" --install "$build" --prefix "$work/$mode" "${args[@]}" >"$work/$mode.log" \
    || { cat "$work/$mode.log" >&2; fail "cmake --install ${args[*]} failed"; }
  check_tree "$work/$mode" "$built"
  echo "install ($mode): ok"
done
