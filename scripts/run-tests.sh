#!/usr/bin/env bash
# Sets up a Debian 12 machine and runs the whole test suite: the format check,
# the release build, AddressSanitizer with UndefinedBehaviorSanitizer,
# ThreadSanitizer built by GCC and by clang, each fuzz target for 25 seconds,
# the Windows DLL's tests under Wine, and the release archives as a host
# receives them.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test

echo "=== format ==="
bash scripts/check-format.sh

# GCC 12's ThreadSanitizer hangs threads that wait on a function-local static
# whose initialiser throws: it leaves out the tests labelled skip_on_gcc_tsan,
# and the clang-built one runs every test.
for preset in release asan tsan tsan-clang; do
  echo "=== ${preset} ==="
  cmake --workflow --preset "${preset}" --fresh
done

echo "=== fuzz ==="
cmake --preset fuzz --fresh
cmake --build --preset fuzz
# Each fuzz/<name>.cc is the target <name>. New inputs go to its scratch
# corpus, the first folder; the seed corpus fuzz/corpus/<name>/ is read too.
# A finding writes its input under build/fuzz/artifacts/<name>/ and fails the
# run. The budget keeps six targets under three minutes.
fuzz_seconds=25
for source in fuzz/*.cc; do
  name="$(basename "${source}" .cc)"
  echo "--- ${name} ---"
  scratch="build/fuzz/corpus/${name}"
  artifacts="build/fuzz/artifacts/${name}"
  mkdir -p "${scratch}" "${artifacts}"
  corpora=("${scratch}")
  if [[ -d "fuzz/corpus/${name}" ]]; then
    corpora+=("fuzz/corpus/${name}")
  fi
  "build/fuzz/fuzz/${name}" -max_total_time="${fuzz_seconds}" \
    -artifact_prefix="${artifacts}/" "${corpora[@]}"
done

# The DLL cross-built with mingw-w64, its tests run under Wine.
echo "=== windows ==="
cmake --workflow --preset windows --fresh

# --- release archives: built, unpacked and used as a host would ---
echo "=== release archives ==="
bash scripts/build-release.sh
bash tests/release/check-release.sh
# --- end of release archives ---
