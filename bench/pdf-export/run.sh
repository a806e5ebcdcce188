#!/usr/bin/env bash
# Exports 100,000 lines of a directory list (2,000 pages) with our writer and
# with libharu writing the same pages; prints the time ratio (ours / peer,
# target at most 0.5) and our peak memory against 2 x (input + output) + 50 MB,
# for the list and for a file of 10,000,000 empty lines (the most pages for
# the fewest input bytes), in both encodings.
set -euo pipefail
: "${BUILD_DIR:?BUILD_DIR must name the build folder}"
bin="$BUILD_DIR/bench/pdf-export"
lines=${LINES:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin/pdf_export_fixture" "$lines" "$work/list.txt"
if [[ ! -x "$bin/pdf_export_peer" ]]; then
  echo "pdf_export_peer was not built (libhpdf-dev missing); no ratio" >&2
  exit 1
fi

hyperfine --style basic --warmup 1 --runs "${RUNS:-5}" --export-csv "$work/times.csv" \
  -n ours "'$bin/pdf_export_ours' '$work/list.txt' '$work/ours.pdf'" \
  -n peer "'$bin/pdf_export_peer' '$work/list.txt' '$work/peer.pdf'"

ours=$(awk -F, '$1=="ours"{print $2}' "$work/times.csv")
peer=$(awk -F, '$1=="peer"{print $2}' "$work/times.csv")

/usr/bin/time -f %M -o "$work/rss" "$bin/pdf_export_ours" "$work/list.txt" "$work/ours.pdf"
peak_kb=$(tail -1 "$work/rss")
size=$(stat -c %s "$work/ours.pdf")
peer_size=$(stat -c %s "$work/peer.pdf")

awk -v ours="$ours" -v peer="$peer" -v peak="$peak_kb" -v size="$size" -v psize="$peer_size" -v n="$lines" 'BEGIN {
  ratio = ours / peer
  limit = 2 * size / 1048576 + 50
  printf "pdf-export: %d lines, ours %.3f s, peer %.3f s, ratio %.2f (target <= 0.5) %s\n",
    n, ours, peer, ratio, (ratio <= 0.5 ? "OK" : "OVER")
  printf "pdf-export: output %.1f MB (peer %.1f MB), peak memory %.1f MB, limit %.1f MB %s\n",
    size / 1048576, psize / 1048576, peak / 1024, limit, (peak / 1024 <= limit ? "OK" : "OVER")
}'

# Peak memory of one export against 2 x (input + output) + 50 MB; the
# program is the Shift-JIS export unless a fourth argument names another.
memory_line() {
  local name=$1 input=$2 output=$3 program=${4:-pdf_export_ours}
  /usr/bin/time -f %M -o "$work/rss" "$bin/$program" "$input" "$output"
  awk -v name="$name" -v peak="$(tail -1 "$work/rss")" -v in_size="$(stat -c %s "$input")" \
      -v out_size="$(stat -c %s "$output")" 'BEGIN {
    limit = 2 * (in_size + out_size) / 1048576 + 50
    printf "pdf-export: %s: input %.1f MB, output %.1f MB, peak memory %.1f MB, limit %.1f MB %s\n",
      name, in_size / 1048576, out_size / 1048576, peak / 1024, limit, (peak / 1024 <= limit ? "OK" : "OVER")
  }'
}
memory_line "list" "$work/list.txt" "$work/ours.pdf"
head -c "${EMPTY_LINES:-10000000}" /dev/zero | tr '\0' '\n' > "$work/empty.txt"
memory_line "empty lines" "$work/empty.txt" "$work/empty.pdf"
memory_line "empty lines, utf-8" "$work/empty.txt" "$work/empty-utf8.pdf" pdf_export_utf8
# The UTF-8 mode against this mode and against cairo.
"$(dirname "$0")/run-utf8.sh"
# Every page option on against the default export.
"$(dirname "$0")/run-options.sh"
