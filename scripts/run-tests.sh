#!/usr/bin/env bash
# Sets up a Debian 12 machine and runs the whole test suite: the format check,
# the release build, AddressSanitizer with UndefinedBehaviorSanitizer,
# ThreadSanitizer built by GCC and by clang, each fuzz target for 25 seconds,
# the Windows DLL's tests under Wine, and the release archives as a host
# receives them. Ends with a summary of every stage that ran.
#
#   scripts/run-tests.sh [STAGE...]
#
# runs only the named stages, in their usual order, after installing what is
# missing; with no name, every stage.
set -euo pipefail
cd "$(dirname "$0")/.."

all_stages=(format release asan tsan tsan-clang fuzz windows release-archives)
# is_one_of WORD LIST...: whether WORD is one of LIST.
is_one_of() {
  local word=$1 item
  shift
  for item in "$@"; do [[ "${item}" == "${word}" ]] && return 0; done
  return 1
}
for name in "$@"; do
  if ! is_one_of "${name}" "${all_stages[@]}"; then
    echo "run-tests.sh: unknown stage '${name}'; the stages are: ${all_stages[*]}" >&2
    exit 2
  fi
done
if [[ $# -gt 0 ]]; then
  selected_stages=("$@")
else
  selected_stages=("${all_stages[@]}")
fi
selected() { is_one_of "$1" "${selected_stages[@]}"; }

source scripts/lib/stage-summary.sh

stage dependencies bash scripts/install-deps.sh test

if selected format; then stage format bash scripts/check-format.sh; fi

# GCC 12's ThreadSanitizer hangs threads that wait on a function-local static
# whose initialiser throws: it leaves out the tests labelled skip_on_gcc_tsan,
# and the clang-built one runs every test.
for preset in release asan tsan tsan-clang; do
  if selected "${preset}"; then
    stage "${preset}" cmake --workflow --preset "${preset}" --fresh
  fi
done

# Each fuzz/<name>.cc is the target <name>. New inputs go to its scratch
# corpus, the first folder; the seed corpus fuzz/corpus/<name>/ is read too.
# A finding writes its input under build/fuzz/artifacts/<name>/ and fails the
# run. The budget keeps six targets under three minutes.
fuzz_seconds=25
run_fuzz_targets() {
  cmake --preset fuzz --fresh
  cmake --build --preset fuzz
  local source
  for source in fuzz/*.cc; do
    local name
    name="$(basename "${source}" .cc)"
    echo "--- ${name} ---"
    local scratch="build/fuzz/corpus/${name}"
    local artifacts="build/fuzz/artifacts/${name}"
    mkdir -p "${scratch}" "${artifacts}"
    local corpora=("${scratch}")
    if [[ -d "fuzz/corpus/${name}" ]]; then
      corpora+=("fuzz/corpus/${name}")
    fi
    "build/fuzz/fuzz/${name}" -max_total_time="${fuzz_seconds}" \
      -artifact_prefix="${artifacts}/" "${corpora[@]}"
  done
}
if selected fuzz; then stage fuzz run_fuzz_targets; fi

# The DLL cross-built with mingw-w64, its tests run under Wine.
if selected windows; then
  stage windows cmake --workflow --preset windows --fresh
fi

# Built, unpacked and used as a host would.
release_archives() {
  bash scripts/build-release.sh
  bash tests/release/check-release.sh
}
if selected release-archives; then
  stage release-archives release_archives
fi
