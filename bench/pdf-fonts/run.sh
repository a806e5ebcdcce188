#!/usr/bin/env bash
# Measures how fast the fonts measure mixed ASCII/kana/kanji text.
set -euo pipefail
"${BUILD_DIR:?}/bench/pdf-fonts/bench_pdf_fonts" "$@"
