#!/usr/bin/env bash
# Sets up a Debian 12 machine and runs the whole test suite: the format check,
# the release build, AddressSanitizer with UndefinedBehaviorSanitizer,
# ThreadSanitizer, the fuzz target for a minute, the Windows DLL's tests
# under Wine, and the release archives as a host receives them.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

echo "=== format ==="
bash scripts/check-format.sh

for preset in release asan tsan; do
  echo "=== ${preset} ==="
  cmake --workflow --preset "${preset}" --fresh
done

echo "=== fuzz ==="
cmake --preset fuzz --fresh
cmake --build --preset fuzz
# New inputs go to the scratch corpus, the first folder; a finding writes its
# input under build/fuzz/ and fails the run.
mkdir -p build/fuzz/corpus
build/fuzz/fuzz/media_handlers_fuzzer -max_total_time=60 \
  -artifact_prefix=build/fuzz/ build/fuzz/corpus fuzz/corpus

# The DLL cross-built with mingw-w64, its tests run under Wine.
echo "=== windows ==="
cmake --workflow --preset windows --fresh

# --- release archives: built, unpacked and used as a host would ---
echo "=== release archives ==="
bash scripts/build-release.sh
bash tests/release/check-release.sh
# --- end of release archives ---
