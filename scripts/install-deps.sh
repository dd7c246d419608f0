#!/usr/bin/env bash
# Installs the Debian packages that Halvex needs, when any of them is missing.
# "demo" is what building the library, the tool and the example takes; "test"
# (the default) adds what the whole test suite takes; "bench" adds numpy,
# which the bindings' benchmarks compare with. Runs apt-get as root,
# through sudo otherwise.
set -euo pipefail

demo_packages=(
  cmake ninja-build g++ pkg-config
  libboost-dev libcli11-dev nlohmann-json3-dev
  python3 python3-venv python3-pip python3-setuptools python3-wheel
  mono-mcs mono-runtime
)
test_packages=(
  "${demo_packages[@]}"
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang clang-format libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix wine wine64
  abigail-tools llvm
  git file dpkg-dev lintian debootstrap
  lld mypy nuget
  scdoc doxygen man-db
)
bench_packages=("${test_packages[@]}" python3-numpy)

case "${1:-test}" in
  demo) packages=("${demo_packages[@]}") ;;
  test) packages=("${test_packages[@]}") ;;
  bench) packages=("${bench_packages[@]}") ;;
  *) echo "usage: $0 [demo|test|bench]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
