#!/usr/bin/env bash
# Listing benchmark: `quillrow-cli list DIR -o out.txt` against
# `find DIR -printf` with the same fields, on a big tree (200,000 files in
# 20,000 folders) and a wide one (20,000 folders of one file each).
#   BUILD_DIR    optimised build folder holding src/cli/quillrow-cli (required)
#   BENCH_TREES  where the trees are made and kept (default $TMPDIR or /tmp)
#   BENCH_RUNS   timed runs per command and tree (default 10)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${BUILD_DIR:?set BUILD_DIR to an optimised build folder}"
cli="$BUILD_DIR/src/cli/quillrow-cli"
trees="${BENCH_TREES:-${TMPDIR:-/tmp}/quillrow-bench-listing}"
runs="${BENCH_RUNS:-10}"
[ -x "$cli" ] || { echo "run.sh: $cli: not built" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 "$here/make_trees.py" "$trees"
for tree in big wide; do
  python3 "$here/compare.py" "$cli" "$trees/$tree" "$out" "$runs"
done

# The list's data formats against the text list of the same run; the scale
# tree's HTML index also opened and searched in headless chromium (when
# BENCH_SCALE=1: the tree is 2,002,000 files).
browser="$here/../../tools/browser"
[ -d "$browser/node_modules/puppeteer-core" ] || browser=""
python3 "$here/formats.py" "$cli" "$trees/big" "$out" "$runs"
python3 "$here/extras.py" "$cli" "$trees/big" "$out" "$runs"
# Checksums on about 2 GiB of real content, warm and cold-ish cache.
python3 "$here/make_trees.py" "$trees" data
python3 "$here/checksums.py" "$cli" "$trees/data" "$out" "${BENCH_CHECKSUM_RUNS:-3}"
if [ "${BENCH_SCALE:-0}" = 1 ]; then
  python3 "$here/make_trees.py" "$trees" scale
  python3 "$here/formats.py" "$cli" "$trees/scale" "$out" 1 $browser
fi

# A share-like tree and the big tree behind a delaying file system, as on a
# network share.
"$here/latency.sh"
