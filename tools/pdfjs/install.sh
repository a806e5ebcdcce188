#!/usr/bin/env bash
# Installs pdf.js and the canvas it draws on (versions pinned by
# package-lock.json) into tools/pdfjs/node_modules, for the tests that render
# exported PDF files with it. Does nothing when they are installed already.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  as_root=()
  [[ $(id -u) -ne 0 ]] && as_root=(sudo)
  echo "Installing: nodejs npm"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends nodejs npm
fi

# pdf.js 5 needs Node.js 20.19 or newer (Debian 12's own nodejs is 18).
if ! node -e 'const [a, b] = process.versions.node.split(".").map(Number);
              process.exit(a > 20 || (a === 20 && b >= 19) ? 0 : 1)'; then
  echo "tools/pdfjs: pdf.js needs Node.js 20.19 or newer, this is $(node --version)" >&2
  exit 1
fi
# A copy of the lockfile installed from, kept beside the packages: the same
# copy means nothing to do.
if ! cmp -s "$here/package-lock.json" "$here/node_modules/.package-lock.json.installed" 2>/dev/null; then
  echo "Installing pdf.js for the PDF reader tests (tools/pdfjs)"
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$here/package-lock.json" "$here/node_modules/.package-lock.json.installed"
fi
