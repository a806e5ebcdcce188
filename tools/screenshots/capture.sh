#!/usr/bin/env bash
# Builds the screenshot tool and runs it under Xvfb: pictures of every window
# of the desktop program go to OUTDIR (default build/screenshots).
#   tools/screenshots/capture.sh [OUTDIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$(realpath -m "${1:-build/screenshots}")
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target quillrow-screenshots -j 2
mkdir -p "$out"
xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" build/tests/app/quillrow-screenshots "$out"
