#!/usr/bin/env bash
# Checks the naming rule (CONTRIBUTING.md, kept in .clang-tidy) with clang-tidy's
# readability-identifier-naming on C++ sources: by default the .cpp files under
# src/ that the last commit added or changed, with the project headers they
# include; `--all` checks every source. Needs a configured build folder for its
# compile_commands.json (default build/).
#   scripts/check-names.sh [--all] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
all=false
if [[ "${1:-}" == "--all" ]]; then
  all=true
  shift
fi
build=${1:-build}
[[ -f "$build/compile_commands.json" ]] ||
  { echo "check-names: no $build/compile_commands.json; configure the build first" >&2; exit 1; }

if $all; then
  mapfile -t files < <(git ls-files 'src/*.cpp')
elif git rev-parse -q --verify HEAD~1 >/dev/null; then
  mapfile -t files < <(git diff --name-only --diff-filter=AMR HEAD~1 HEAD -- 'src/*.cpp')
else
  mapfile -t files < <(git ls-files 'src/*.cpp')
fi
if [[ ${#files[@]} -eq 0 ]]; then
  echo "check-names: no source under src/ changed in the last commit"
  exit 0
fi
echo "check-names: naming rule on ${#files[@]} source file(s)"
printf '%s\0' "${files[@]}" | xargs -0 -n 8 -P "$(nproc)" clang-tidy -p "$build" --quiet
