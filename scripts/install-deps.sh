#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt that are not installed yet,
# the comma-decimal locale the PDF tests run under once, and pdf.js (from npm,
# tools/pdfjs) for the tests that read exported PDF files as web browsers do,
# and puppeteer-core (tools/browser) for the tests that open the HTML index in chromium.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done < "$here/packages.txt"

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  as_root=(sudo)
fi

if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  if [[ -f /etc/locale.gen ]] && ! grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen; then
    echo 'de_DE.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${as_root[@]}" locale-gen >/dev/null
fi

if ! "$here/../tools/pdfjs/install.sh"; then
  echo "pdf.js is not installed: the tests that read PDF files with it skip (and fail under CI)" >&2
fi

if ! "$here/../tools/browser/install.sh"; then
  echo "puppeteer-core is not installed: the tests that open the HTML index in chromium skip (and fail under CI)" >&2
fi
