#!/usr/bin/env bash
# Formats every manual page in MAN_DIR with all warnings on; any warning fails.
# With the quillrow-cli program given, also checks that every long option its
# --help names is described in quillrow-cli.1.
# Usage: check_man_pages.sh MAN_DIR [QUILLROW_CLI]
set -euo pipefail
man_dir=$1
cli=${2:-}
status=0

shopt -s nullglob
pages=("$man_dir"/*.1)
[[ ${#pages[@]} -gt 0 ]] || { echo "FAIL: no manual pages in $man_dir" >&2; exit 1; }
for page in "${pages[@]}"; do
  warnings=$( { groff -ww -z -Kutf8 -Tutf8 -man "$page"; LC_ALL=C.UTF-8 man --warnings -l "$page" >/dev/null; } 2>&1)
  if [[ -n "$warnings" ]]; then
    echo "FAIL: $page:" >&2
    echo "$warnings" >&2
    status=1
  fi
done

if [[ -n "$cli" ]]; then
  page=$man_dir/quillrow-cli.1
  described=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null)
  for option in $("$cli" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    if ! grep -qF -- "$option" <<<"$described"; then
      echo "FAIL: quillrow-cli --help names $option, but quillrow-cli.1 does not" >&2
      status=1
    fi
  done
fi
[[ $status -eq 0 ]] && echo "manual pages: OK"
exit $status
