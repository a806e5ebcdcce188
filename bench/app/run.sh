#!/usr/bin/env bash
# Desktop program benchmark: a listing of the listing benchmark's big tree
# (about 200,000 files) into the main window's text view, on the offscreen
# platform, against a bare QPlainTextEdit given the same text.
#   BUILD_DIR    optimised build folder holding bench/app/quillrow-app-bench (required)
#   BENCH_TREES  where the trees are made and kept (default $TMPDIR or /tmp)
#   BENCH_RUNS   timed runs (default 3)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${BUILD_DIR:?set BUILD_DIR to an optimised build folder}"
bench="$BUILD_DIR/bench/app/quillrow-app-bench"
trees="${BENCH_TREES:-${TMPDIR:-/tmp}/quillrow-bench-listing}"
[ -x "$bench" ] || { echo "run.sh: $bench: not built" >&2; exit 1; }

python3 "$here/../listing/make_trees.py" "$trees"
QT_QPA_PLATFORM=offscreen "$bench" "$trees/big" "${BENCH_RUNS:-3}"
# The export preview's first page of a 2,200,000-line text view.
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bench/app/quillrow-preview-bench" 2200000 "${BENCH_RUNS:-3}"
