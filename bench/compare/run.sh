#!/bin/sh
# Compares two lists of 2,002,000 files that differ in 1 % of their files,
# against diff of the same two lists sorted, in the same run: medians of
# RUNS runs, time and peak memory. The lists are written on the spot (never
# kept in the repository).
#   BUILD_DIR  optimised build folder (default build-bench, configured and
#              built when it has no quillrow-cli)
#   FILES      files per list (default 2002000)
#   RUNS       timed runs per command (default 3)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
files=${FILES:-2002000}
runs=${RUNS:-3}
if [ ! -x "$build/src/cli/quillrow-cli" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target quillrow-cli >/dev/null
fi
cli=$build/src/cli/quillrow-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_lists.py" "$work/old.txt" "$work/new.txt" "$files" 1
"$cli" compare "$work/old.txt" "$work/new.txt" | sed -n 3,4p || true
python3 "$here/compare.py" "$cli" "$work/old.txt" "$work/new.txt" "$work" "$runs"
