#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each one
# over its corpus for a number of seconds.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     default: 60 seconds, every target
#
# The kept corpus in fuzz/engine/corpus/TARGET is read, never written: new
# inputs go to build-fuzz/corpus/TARGET, findings to build-fuzz/findings/TARGET.
# Set FUZZ_JOBS to run that many targets at once (default 1), FUZZ_BUILD to
# choose the build folder, QUILLROW_FUZZ_QPDF= (empty) to leave out the
# "qpdf --check" of every exported file.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
shift || true
build=${FUZZ_BUILD:-$root/build-fuzz}
jobs=${FUZZ_JOBS:-1}

command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is needed (scripts/install-deps.sh installs it)" >&2; exit 2; }

# The project's own fuzz configuration: sanitizers on, coverage for the
# fuzzer in every library (fuzz/CMakeLists.txt), no tests, benchmarks or Qt.
CC=clang CXX=clang++ cmake -S "$root" -B "$build/out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLROW_SANITIZE=ON -DQUILLROW_FUZZ=ON -DQUILLROW_BUILD_TESTS=OFF \
  -DQUILLROW_BUILD_BENCH=OFF -DQUILLROW_BUILD_APP=OFF >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  # Every target has its kept corpus: fuzz/engine/corpus/TARGET.
  targets=()
  for kept in "$root"/fuzz/engine/corpus/*/; do
    targets+=("$(basename "$kept")")
  done
fi
nice cmake --build "$build/out" -j 2 --target "${targets[@]}"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1
export QUILLROW_FUZZ_QPDF=${QUILLROW_FUZZ_QPDF-1}   # set it empty to skip qpdf

run_one() {
  local target=$1
  local kept=$root/fuzz/engine/corpus/$target
  local work=$build/corpus/$target
  local findings=$build/findings/$target
  local rc=0
  # The export pages its text 50 lines a page: its inputs may grow to many
  # pages at once, where the others stay small.
  local lengths=(-max_len=4096)
  if [ "$target" = fuzz_export_text ]; then
    lengths=(-max_len=262144 -len_control=0)
  fi
  mkdir -p "$work" "$findings"
  echo "== $target: ${seconds}s"
  nice "$build/out/fuzz/engine/$target" -max_total_time="$seconds" "${lengths[@]}" -timeout=20 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" \
    "$work" "$kept" > "$build/$target.log" 2>&1 || rc=$?
  tail -n 15 "$build/$target.log"
  echo "== $target: exit $rc"
  return $rc
}

status=0
running=0
for target in "${targets[@]}"; do
  run_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
