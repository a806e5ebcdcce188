#!/usr/bin/env bash
# Installs pdf.js and the canvas it draws on (versions pinned by
# package-lock.json) into tools/pdfjs/node_modules, for the tests that render
# exported PDF files with it. Does nothing when they are installed already.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  as_root=()
  [[ $(id -u) -ne 0 ]] && as_root=(sudo)
  echo "tools/pdfjs: installing Debian packages nodejs and npm (pdf.js runs on them)"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends nodejs npm
fi

# The pinned pdf.js 4 runs on Node.js 18, Debian 12's own.
if ! node -e 'process.exit(Number(process.versions.node.split(".")[0]) >= 18 ? 0 : 1)'; then
  echo "tools/pdfjs: pdf.js needs Node.js 18 or newer, this is $(node --version)" >&2
  exit 1
fi
# A copy of the lockfile installed from, kept beside the packages: the same
# copy means nothing to do.
if ! cmp -s "$here/package-lock.json" "$here/node_modules/.package-lock.json.installed" 2>/dev/null; then
  echo "tools/pdfjs: installing pdf.js and its canvas from npm (pinned by package-lock.json) for the PDF reader tests"
  # Optional packages are left out: pdf.js's own choice of canvas (node-canvas)
  # would be built from source; the canvas used, and its x86-64 Linux binary,
  # are plain dependencies.
  # npm ci starts from an empty node_modules, so a run stopped half-way is
  # repaired by the next; the marker below is written only after success.
  rm -f "$here/node_modules/.package-lock.json.installed"
  (cd "$here" && npm ci --omit=optional --no-audit --no-fund --loglevel=error) ||
    { echo "tools/pdfjs: npm ci failed (is the npm registry reachable?)" >&2; exit 1; }
  cp "$here/package-lock.json" "$here/node_modules/.package-lock.json.installed"
fi
