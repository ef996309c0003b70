# Sourced by the scripts that start a Windows program under Wine.
# finestra_di PID WHAT: waits up to 30 s for the visible window titled "Mosaiquarium" and for the
# map of its controls (controlli.txt in the current folder), then a moment for the first drawing;
# its id in $id. Fails, naming WHAT and what Wine said (the file err), when none shows.
finestra_di() {
  id=
  for _ in $(seq 150); do
    id=$(xdotool search --onlyvisible --name "^Mosaiquarium$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && [ -s controlli.txt ] && break
    sleep 0.2
  done
  [ -n "$id" ] || { echo "FAIL: no $2 window; Wine said: $(cat err)" >&2; kill "$1"; exit 1; }
  sleep 1.5
}
