# An Xvfb server of one's own, for tests and screenshots. Sourced:
#   xvfb_avvia WIDTHxHEIGHTxDEPTH   starts one, exports DISPLAY, keeps its pid in XVFB_PID
#   xvfb_ferma [log]                stops it and waits until it is gone; prints what the
#                                   server said when asked, or when it had ended on its own
# -noreset: by default the server resets when its last client leaves, and drops a client that
# is connecting at that moment; a test that polls the server (xdotool) while the program under
# test opens its display then sees "Can't open display" now and then, more often on a loaded
# machine. The server chooses its display number itself (-displayfd): it takes the first
# number whose sockets are all free, so servers started at the same moment by parallel tests
# never share one, and each caller stops its server before it ends. -ac: programs in a chroot
# reach the server through its abstract socket, where no cookie file is seen; -nolisten tcp
# keeps it on this machine.
xvfb_avvia() {
  local size=$1 numero=
  XVFB_DIR=$(mktemp -d "${TMPDIR:-/tmp}/mq-xvfb.XXXXXX")
  mkfifo "$XVFB_DIR/numero"
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -ac -noreset 3>"$XVFB_DIR/numero" 2>"$XVFB_DIR/log" &
  XVFB_PID=$!
  read -r -t 20 numero <"$XVFB_DIR/numero" || true
  if [ -z "$numero" ]; then
    echo "Xvfb did not start" >&2
    xvfb_ferma log
    return 1
  fi
  export DISPLAY=:$numero
}

xvfb_ferma() {
  [ -n "${XVFB_PID:-}" ] || return 0
  local mostra=${1:-} stato=0
  if kill "$XVFB_PID" 2>/dev/null; then
    wait "$XVFB_PID" 2>/dev/null || true
  else
    wait "$XVFB_PID" 2>/dev/null || stato=$?
    echo "Xvfb (display ${DISPLAY:-none}) had ended on its own, status $stato" >&2
    mostra=log
  fi
  if [ "$mostra" = log ] && [ -s "$XVFB_DIR/log" ]; then
    echo "Xvfb (display ${DISPLAY:-none}) said:" >&2
    tail -n 30 "$XVFB_DIR/log" >&2
  fi
  rm -rf "$XVFB_DIR"
  XVFB_PID=
}
