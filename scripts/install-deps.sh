#!/usr/bin/env bash
# Installs what the build and the tests need and is missing: the Debian
# packages of scripts/packages.txt, the comma-decimal locale the PDF tests run
# under once, and pdf.js (from npm, tools/pdfjs) for the tests that read
# exported PDF files as web browsers do, and puppeteer-core (from npm,
# tools/browser) for the tests that open the HTML index in chromium. Each step says in one line what it
# installs; a step that fails says why and stops, and running the script again
# picks up where it stopped (a package left half-configured is configured
# first, pdf.js is installed afresh until it was installed completely).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  as_root=(sudo)
fi

fail() {
  echo "install-deps: $*" >&2
  exit 1
}

missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done < "$here/packages.txt"

if [[ ${#missing[@]} -gt 0 ]]; then
  echo "install-deps: installing Debian packages the build and tests need: ${missing[*]}"
  if [[ ${#as_root[@]} -gt 0 ]] && ! command -v sudo >/dev/null; then
    fail "installing packages needs root, and sudo is not installed: run this script as root"
  fi
  # A run stopped half-way leaves packages unpacked but not configured.
  "${as_root[@]}" dpkg --configure -a >/dev/null 2>&1 || true
  "${as_root[@]}" apt-get update -qq ||
    fail "apt-get update failed (is the Debian package source reachable?); run the command again when it is"
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
    fail "apt-get could not install the packages above (see its message); run the command again to retry"
fi

if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "install-deps: generating the de_DE.UTF-8 locale (its decimal comma checks the PDF numbers)"
  if [[ -f /etc/locale.gen ]] && ! grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen; then
    echo 'de_DE.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${as_root[@]}" locale-gen >/dev/null || fail "locale-gen could not generate de_DE.UTF-8"
fi

if ! "$here/../tools/pdfjs/install.sh"; then
  if [[ "${CI:-}" == true ]]; then
    fail "pdf.js could not be installed (see above), and CI runs its tests"
  fi
  echo "install-deps: pdf.js is not installed: the tests that read PDF files with it skip" >&2
fi

if ! "$here/../tools/browser/install.sh"; then
  if [[ "${CI:-}" == true ]]; then
    fail "puppeteer-core could not be installed (see above), and CI runs its tests"
  fi
  echo "install-deps: puppeteer-core is not installed: the tests that open the HTML index in chromium skip" >&2
fi
