#!/usr/bin/env bash
# Installs what is missing, builds, and lists the folder given (default: the current folder).
set -euo pipefail
start=$(pwd)
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target quillrow-cli
cd "$start"
exec "$OLDPWD/build/src/cli/quillrow-cli" list "${1:-.}" "${@:2}"
