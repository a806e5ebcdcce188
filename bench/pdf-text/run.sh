#!/usr/bin/env bash
# Runs the canvas benchmarks from an optimised build in $BUILD_DIR.
set -euo pipefail
: "${BUILD_DIR:?set BUILD_DIR to an optimised build folder}"
dir="$BUILD_DIR/bench/pdf-text"
echo "-- measuring: MeasureWidth and CountFittingChars over 100 KB of mixed text (target 200 MB/s)"
"$dir/pdf_text_bench" --benchmark_min_time=0.5
echo "-- document: 2,000 pages of 50 lines built and saved (target < 1 s; peak < 3 x file + 30 MB)"
"$dir/pdf_doc_bench"
