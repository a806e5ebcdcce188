#!/usr/bin/env bash
# The export with every page option on (A4, margins, 10-point text, header
# with fields, page numbers, wrapping, embedded fonts) against the default
# export of the same 100,000-line list, both through quillrow-cli in the
# same run (target: at most 1.5 x), for each encoding. BEFORE_CLI, when set,
# names an older quillrow-cli whose default export is timed beside it.
set -euo pipefail
: "${BUILD_DIR:?BUILD_DIR must name the build folder}"
bin="$BUILD_DIR/bench/pdf-export"
cli="$BUILD_DIR/src/cli/quillrow-cli"
lines=${LINES:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin/pdf_export_fixture" "$lines" "$work/list.txt"
options="--paper a4 --margins 15 --font-size 10 --header '{file}\t{folder}\t{date}' --page-numbers --wrap --embed-fonts"
for encoding in cp932 utf-8; do
  runs=(-n default "'$cli' pdf '$work/list.txt' -o '$work/default.pdf' --encoding $encoding"
        -n options "'$cli' pdf '$work/list.txt' -o '$work/options.pdf' --encoding $encoding $options")
  if [[ -n "${BEFORE_CLI:-}" ]]; then
    runs+=(-n before "'$BEFORE_CLI' pdf '$work/list.txt' -o '$work/before.pdf' --encoding $encoding")
  fi
  hyperfine --style basic --warmup 1 --runs "${RUNS:-5}" --export-csv "$work/times.csv" "${runs[@]}" >/dev/null
  awk -F, -v enc="$encoding" 'NR > 1 { t[$1] = $4 } END {
    printf "pdf-export options (%s): default %.3f s (median), all options %.3f s, ratio %.2f (target <= 1.5) %s\n",
      enc, t["default"], t["options"], t["options"] / t["default"], (t["options"] / t["default"] <= 1.5 ? "OK" : "OVER")
    if ("before" in t)
      printf "pdf-export options (%s): default before %.3f s, after %.3f s, ratio %.2f\n",
        enc, t["before"], t["default"], t["default"] / t["before"]
  }' "$work/times.csv"
  if [[ -n "${BEFORE_CLI:-}" ]]; then
    cmp -s "$work/before.pdf" "$work/default.pdf" && echo "pdf-export options ($encoding): default bytes equal to before (same minute)" || true
  fi
done
