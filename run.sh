#!/usr/bin/env bash
# Installs what is missing, builds, and starts the desktop program in the
# current folder.
#   ./run.sh              the desktop program (needs a display)
#   ./run.sh cli ARGS...  the command-line front end, e.g. ./run.sh cli list FOLDER
set -euo pipefail
start=$(pwd)
cd "$(dirname "$0")"
repo=$(pwd)

if [[ "${1:-}" == "cli" ]]; then
  shift
  scripts/install-deps.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build --target quillrow-cli
  cd "$start"
  exec "$repo/build/src/cli/quillrow-cli" "$@"
fi

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  cat >&2 <<EOF
run.sh: no display (\$DISPLAY and \$WAYLAND_DISPLAY are empty), so the desktop
program cannot show its window here. Run it on a desktop session, or under a
virtual display:
    xvfb-run -a ./run.sh
The command-line front end needs no display:
    ./run.sh cli list FOLDER [-o LIST.txt] [--pdf OUT.pdf]
    ./run.sh cli --help
EOF
  exit 1
fi

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target quillrow
cd "$start"
exec "$repo/build/src/app/quillrow"
