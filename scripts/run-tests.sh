#!/usr/bin/env bash
# Sets up a Debian 12 machine and runs the whole test suite: the release
# build, AddressSanitizer with UndefinedBehaviorSanitizer, ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

for preset in release asan tsan; do
  echo "=== ${preset} ==="
  cmake --workflow --preset "${preset}" --fresh
done
