#!/usr/bin/env bash
# The UTF-8 mode of the export on the same 100,000-line list (converted to
# UTF-8): its time against the Shift-JIS mode's (target at most 2 x) and its
# file size against cairo's, a peer that embeds font subsets too (target: no
# larger). The cairo peer is Debian's python3-cairo.
set -euo pipefail
: "${BUILD_DIR:?BUILD_DIR must name the build folder}"
here=$(cd "$(dirname "$0")" && pwd)
bin="$BUILD_DIR/bench/pdf-export"
lines=${LINES:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin/pdf_export_fixture" "$lines" "$work/list.txt"
iconv -f CP932 -t UTF-8 "$work/list.txt" >"$work/list-utf8.txt"

hyperfine --style basic --warmup 1 --runs "${RUNS:-5}" --export-csv "$work/times.csv" \
  -n shift-jis "'$bin/pdf_export_ours' '$work/list.txt' '$work/sjis.pdf'" \
  -n utf-8 "'$bin/pdf_export_utf8' '$work/list-utf8.txt' '$work/utf8.pdf'" \
  -n cairo "/usr/bin/python3 '$here/export_cairo.py' '$work/list-utf8.txt' '$work/cairo.pdf'"

time_of() { awk -F, -v n="$1" '$1==n{print $2}' "$work/times.csv"; }
size_of() { stat -c %s "$1"; }

awk -v sj="$(time_of shift-jis)" -v u8="$(time_of utf-8)" -v peer="$(time_of cairo)" \
  -v sjsize="$(size_of "$work/sjis.pdf")" -v size="$(size_of "$work/utf8.pdf")" \
  -v psize="$(size_of "$work/cairo.pdf")" -v n="$lines" -v load="$(cut -d' ' -f1 /proc/loadavg)" 'BEGIN {
  ratio = u8 / sj
  printf "pdf-export utf-8: %d lines, utf-8 %.3f s, shift-jis %.3f s, ratio %.2f (target <= 2) %s; cairo %.3f s; load %s\n",
    n, u8, sj, ratio, (ratio <= 2 ? "OK" : "OVER"), peer, load
  printf "pdf-export utf-8: output %.2f MB, cairo %.2f MB, ratio %.2f (target <= 1) %s; shift-jis %.2f MB\n",
    size / 1048576, psize / 1048576, size / psize, (size <= psize ? "OK" : "OVER"), sjsize / 1048576
}'
