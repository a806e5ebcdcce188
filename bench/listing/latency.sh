#!/usr/bin/env bash
# Listing latency benchmark: the listing and `find -printf` on trees seen
# through a pass-through file system that waits a fixed time in every request,
# as a file server on a network would: the 10,000-file share tree at 0.3 ms a
# request and the big tree at 0.05 ms. Skipped with a message where FUSE
# cannot be mounted.
#   BUILD_DIR       optimised build folder (required): src/cli/quillrow-cli and
#                   bench/listing/quillrow-latency-fs (built where libfuse3 is found)
#   BENCH_TREES     where the trees are made and kept (default $TMPDIR or /tmp)
#   BENCH_LATENCY_RUNS  timed runs per command and tree (default 3)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${BUILD_DIR:?set BUILD_DIR to an optimised build folder}"
cli="$BUILD_DIR/src/cli/quillrow-cli"
fs="$BUILD_DIR/bench/listing/quillrow-latency-fs"
trees="${BENCH_TREES:-${TMPDIR:-/tmp}/quillrow-bench-listing}"
runs="${BENCH_LATENCY_RUNS:-3}"
[ -x "$cli" ] || { echo "latency.sh: $cli: not built" >&2; exit 1; }
skip() { echo "latency.sh: skipped: $*"; exit 0; }
[ -x "$fs" ] || skip "$fs not built (libfuse3 was not found)"
[ -c /dev/fuse ] || skip "/dev/fuse is missing"
command -v fusermount3 >/dev/null || skip "fusermount3 is missing (Debian package fuse3)"

work=$(mktemp -d)
mounted=""
unmount() {
  if [ -n "$mounted" ]; then
    fusermount3 -u "$mounted" 2>/dev/null || true
    mounted=""
  fi
}
trap 'unmount; rm -rf "$work"' EXIT
python3 "$here/make_share_tree.py" "$trees"
python3 "$here/make_trees.py" "$trees" >/dev/null

# mount_delayed TREE MICROSECONDS: mounts TREE at $work/mnt/NAME; false if FUSE
# cannot be mounted here.
mount_delayed() {
  local point="$work/mnt/$(basename "$1")"
  mkdir -p "$point"
  "$fs" "$1" "$point" "$2" 2>"$work/fs.log" &
  for _ in $(seq 100); do
    if mountpoint -q "$point"; then mounted=$point; return 0; fi
    kill -0 $! 2>/dev/null || break
    sleep 0.1
  done
  cat "$work/fs.log" >&2
  return 1
}

for case in "share 300" "big 50"; do
  set -- $case
  mount_delayed "$trees/$1" "$2" || skip "FUSE cannot be mounted here"
  echo "$1 at $2 us a request:"
  mkdir -p "$work/out"
  python3 "$here/compare.py" "$cli" "$mounted" "$work/out" "$runs"
  unmount
done
