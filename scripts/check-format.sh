#!/usr/bin/env bash
# Fails when a C++ file of the project is not formatted by .clang-format: the
# files that git tracks, or in a source tree without a repository every .h,
# .cc and .c outside the build/ and dist/ folders.
set -euo pipefail
cd "$(dirname "$0")/.."

# A tree unpacked inside some other repository is no repository of its own.
top=$(git rev-parse --show-toplevel 2>/dev/null || true)
if [[ -n "${top}" && "${top}" -ef . ]]; then
  git ls-files -z '*.h' '*.cc' '*.c'
else
  find . \( -path ./build -o -path ./dist -o -path ./.git \) -prune -o \
    -type f \( -name '*.h' -o -name '*.cc' -o -name '*.c' \) -print0
fi | xargs -0 --no-run-if-empty clang-format --dry-run --Werror
