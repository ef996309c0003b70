# An Xvfb server of one's own, for tests and screenshots. Sourced:
#   xvfb_avvia WIDTHxHEIGHTxDEPTH   starts one, exports DISPLAY, keeps its pid in XVFB_PID
#   xvfb_ferma                      stops it and waits until it is gone
# The server chooses its display number itself (-displayfd): it takes the first number whose
# sockets are all free, so servers started at the same moment by parallel tests never share
# one. Choosing a number first from the lock files (xvfb-run -a) races with a server that is
# still shutting down on that number: the old one then removes the new one's socket, and the
# new server's programs find no display. The caller stops its server before it ends, for the
# same reason. -ac: programs in a chroot reach the server through its abstract socket, where
# no cookie file is seen; -nolisten tcp keeps it on this machine.
xvfb_avvia() {
  local size=$1 dir numero=
  dir=$(mktemp -d "${TMPDIR:-/tmp}/mq-xvfb.XXXXXX")
  mkfifo "$dir/numero"
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -ac 3>"$dir/numero" 2>"$dir/log" &
  XVFB_PID=$!
  read -r -t 20 numero <"$dir/numero" || true
  if [ -z "$numero" ]; then
    echo "Xvfb did not start:" >&2
    cat "$dir/log" >&2
    rm -rf "$dir"
    xvfb_ferma
    return 1
  fi
  rm -rf "$dir"
  export DISPLAY=:$numero
}

xvfb_ferma() {
  [ -n "${XVFB_PID:-}" ] || return 0
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=
}
