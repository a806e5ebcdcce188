#!/usr/bin/env bash
# Desktop program benchmark: a listing of the listing benchmark's big tree
# (about 200,000 files) into the main window's text view, on the offscreen
# platform, against `quillrow-cli list -o` of the same tree timed in the same
# run; then Save and the PDF export against the CLI, and the text view peers.
# BENCH_SCALE=1 adds the scale tree (2,000,000 files; about 2.3 million inodes
# in BENCH_TREES), run once with --no-peer so that the peak is the program's.
#   BUILD_DIR    optimised build folder holding bench/app/quillrow-app-bench (required)
#   BENCH_TREES  where the trees are made and kept (default $TMPDIR or /tmp)
#   BENCH_RUNS   timed runs (default 3)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${BUILD_DIR:?set BUILD_DIR to an optimised build folder}"
bench="$BUILD_DIR/bench/app/quillrow-app-bench"
trees="${BENCH_TREES:-${TMPDIR:-/tmp}/quillrow-bench-listing}"
[ -x "$bench" ] || { echo "run.sh: $bench: not built" >&2; exit 1; }

cli="$BUILD_DIR/src/cli/quillrow-cli"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 "$here/../listing/make_trees.py" "$trees" big
QT_QPA_PLATFORM=offscreen "$bench" "$trees/big" "${BENCH_RUNS:-3}" --cli "$cli" --out "$out"
if [ "${BENCH_SCALE:-0}" = 1 ]; then
  python3 "$here/../listing/make_trees.py" "$trees" scale
  QT_QPA_PLATFORM=offscreen "$bench" "$trees/scale" 1 --no-peer --cli "$cli" --out "$out"
fi
# The export preview's first page of a 2,200,000-line text view.
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bench/app/quillrow-preview-bench" 2200000 "${BENCH_RUNS:-3}"
