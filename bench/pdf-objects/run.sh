#!/usr/bin/env bash
# Builds and writes documents of 250,000 and 1,000,000 small objects; the two
# runs show whether the cost grows with the document's size and no faster.
set -euo pipefail
: "${BUILD_DIR:?BUILD_DIR must name the build tree}"
bench="$BUILD_DIR/bench/pdf-objects/pdf_objects_bench"
out="$BUILD_DIR/bench/pdf-objects/out"
mkdir -p "$out"
for n in 250000 1000000; do
  echo "-- $n pages"
  "$bench" "$n" "$out/objects-$n.pdf"
  rm -f "$out/objects-$n.pdf"
done
