#!/bin/sh
# Compares two lists of 2,002,000 files that differ in 1 % of their files,
# against diff of the same two lists sorted, in the same run: medians of
# RUNS runs, time and peak memory.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
files=${FILES:-2002000}
runs=${RUNS:-3}
if [ ! -x "$build/src/cli/quillrow-cli" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target quillrow-cli >/dev/null
fi
cli=$build/src/cli/quillrow-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_lists.py" "$work/old.txt" "$work/new.txt" "$files" 1
LC_ALL=C sort "$work/old.txt" >"$work/old.sorted"
LC_ALL=C sort "$work/new.txt" >"$work/new.sorted"
echo "lists: $(wc -l <"$work/old.txt") and $(wc -l <"$work/new.txt") lines, $(du -m "$work/old.txt" | cut -f1) MB each"

# measure NAME COMMAND...: prints seconds and peak kilobytes of each run.
measure() {
  name=$1
  shift
  i=0
  while [ $i -lt "$runs" ]; do
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/out" 2>/dev/null || true
    echo "$name $(tail -n 1 "$work/time")" >>"$work/results"
    i=$((i + 1))
  done
}
: >"$work/results"
measure compare "$cli" compare "$work/old.txt" "$work/new.txt"
measure diff diff "$work/old.sorted" "$work/new.sorted"
measure sort+diff sh -c "LC_ALL=C sort '$work/old.txt' >'$work/a'; LC_ALL=C sort '$work/new.txt' >'$work/b'; diff '$work/a' '$work/b'"
"$cli" compare "$work/old.txt" "$work/new.txt" | sed -n 3,4p
python3 - "$work/results" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    name, seconds, kb = line.split()
    rows.setdefault(name, []).append((float(seconds), int(kb)))
med = {n: (statistics.median(s for s, _ in r), statistics.median(k for _, k in r) / 1024)
       for n, r in rows.items()}
for n, (s, mb) in med.items():
    print("%-10s median %6.2f s  peak %7.1f MB" % (n, s, mb))
c = med["compare"]
print("compare / diff: %.2f x time; compare / sort+diff: %.2f x time" %
      (c[0] / med["diff"][0], c[0] / med["sort+diff"][0]))
print("target: under 5 s and 1024 MB: %s" % ("met" if c[0] < 5 and c[1] < 1024 else "NOT met"))
PY
