#!/usr/bin/env bash
# Renders the application icon data/icons/quillrow.svg into the PNG sizes that
# desktops look up in the hicolor icon theme, under data/icons/hicolor/. The
# PNGs are committed; run this again after changing the SVG.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
svg="$root/data/icons/quillrow.svg"

for size in 16 32 48 64 128 256; do
  out="$root/data/icons/hicolor/${size}x${size}/apps/quillrow.png"
  mkdir -p "$(dirname "$out")"
  rsvg-convert --width "$size" --height "$size" --output "$out" "$svg"
  echo "$out"
done
