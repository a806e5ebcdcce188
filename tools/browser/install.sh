#!/usr/bin/env bash
# Installs puppeteer-core (pinned by package-lock.json) into
# tools/browser/node_modules, for the tests that open the HTML index in
# Debian's chromium. Does nothing when it is installed already.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
command -v npm >/dev/null || { echo "tools/browser: npm is missing" >&2; exit 1; }
if ! cmp -s "$here/package-lock.json" "$here/node_modules/.package-lock.json.installed" 2>/dev/null; then
  echo "tools/browser: installing puppeteer-core from npm (pinned by package-lock.json) for the HTML index tests"
  # npm ci starts from an empty node_modules, so a run stopped half-way is
  # repaired by the next; the marker below is written only after success.
  rm -f "$here/node_modules/.package-lock.json.installed"
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error) ||
    { echo "tools/browser: npm ci failed (is the npm registry reachable?)" >&2; exit 1; }
  cp "$here/package-lock.json" "$here/node_modules/.package-lock.json.installed"
fi
