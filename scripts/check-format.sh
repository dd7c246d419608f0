#!/usr/bin/env bash
# Fails when a C++ file that git tracks is not formatted by .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."

git ls-files -z '*.h' '*.cc' | xargs -0 clang-format --dry-run --Werror
