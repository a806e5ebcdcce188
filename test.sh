#!/usr/bin/env bash
# Installs what is missing, checks the code style and the naming rule, builds,
# and runs every test:
# once in an optimised build, once under AddressSanitizer/LeakSanitizer and
# UndefinedBehaviorSanitizer; the listing's tests, whose walk and checksums
# run on worker threads, also under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
jobs=$(nproc)

# One code style: stop before building when clang-format would change a file
# (version 15, Debian 12's newest, for its brace rules).
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-15 --dry-run -Werror

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
# One naming rule (CONTRIBUTING.md): clang-tidy on the sources the last commit changed.
scripts/check-names.sh build
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLROW_SANITIZE=ON -DQUILLROW_BUILD_BENCH=OFF
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLROW_THREAD_SANITIZE=ON \
  -DQUILLROW_BUILD_APP=OFF -DQUILLROW_BUILD_BENCH=OFF
cmake --build build-tsan -j "$jobs" --target listing_tests
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/listing/listing_tests
