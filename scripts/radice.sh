# Commands inside a Debian root made by scripts/old-root; sourced by the scripts that build
# or test in one. Needs root.

# Runs COMMAND inside ROOT with a bare environment (a PATH for the root, and the VAR=VALUE
# settings given before "--") and, as on any system, /proc: the mount lives in a mount
# namespace of its own and ends with the command, so nothing is left mounted in the root.
#   radice_esegui ROOT [VAR=VALUE...] -- COMMAND [ARG...]
radice_esegui() {
  local root=$1 vars=()
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    vars+=("$1")
    shift
  done
  shift
  unshare -m --propagation private /bin/sh -c 'mount -t proc proc "$0/proc" && exec chroot "$0" "$@"' "$root" \
    /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "${vars[@]}" "$@"
}

# Unmounts whatever is mounted inside DIR, deepest first, so that DIR can be removed without
# deleting through a mount.
radice_smonta() {
  awk -v w="$1/" 'index($2, w) == 1 {print $2}' /proc/mounts | sort -r | xargs -r -n1 umount -l
}

# For the tests that work in a root: on exit, the processes listed in cleanup_pids are ended,
# Xvfb is stopped when scripts/xvfb.sh started one, and the folders in cleanup_dirs are
# removed, whatever is mounted in them unmounted first.
#   cleanup_dirs+=(DIR); cleanup_pids+=(PID); trap radice_pulisci EXIT
cleanup_dirs=()
cleanup_pids=()
radice_pulisci() {
  local p d
  for p in "${cleanup_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  ! declare -F xvfb_ferma >/dev/null || xvfb_ferma
  for d in "${cleanup_dirs[@]}"; do
    radice_smonta "$d"
    rm -rf "$d"
  done
}
