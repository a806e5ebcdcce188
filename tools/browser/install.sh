#!/usr/bin/env bash
# Installs puppeteer-core (pinned by package-lock.json) into
# tools/browser/node_modules, for the tests that open the HTML index in
# Debian's chromium. Does nothing when it is installed already.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
command -v npm >/dev/null || { echo "tools/browser: npm is missing" >&2; exit 1; }
if ! cmp -s "$here/package-lock.json" "$here/node_modules/.package-lock.json.installed" 2>/dev/null; then
  echo "Installing puppeteer-core for the HTML index tests (tools/browser)"
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$here/package-lock.json" "$here/node_modules/.package-lock.json.installed"
fi
