#!/usr/bin/env bash
# Builds optimised and runs every benchmark area's run.sh (bench/*/run.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLROW_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j "$(nproc)"
for area in bench/*/run.sh; do
  echo "== $area"
  BUILD_DIR="$PWD/build-bench" "$area"
done
