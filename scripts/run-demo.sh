#!/usr/bin/env bash
# Sets up a Debian 12 machine with what the library, the tool, the example
# and the bindings need (not the test tools), builds everything that the
# install step installs, the Python wheel among it, and runs the tool on a
# few examples. Neither tests nor benchmarks are built.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh demo
cmake --preset release -DBUILD_TESTING=OFF -DHALVEX_BUILD_BENCHMARKS=OFF \
  -DHALVEX_BUILD_BINDINGS=ON >/dev/null
cmake --build --preset release
cmake --build --preset release --target python_wheel

halvex=./build/release/tools/halvex/halvex
show() {
  echo "\$ halvex $*"
  "$halvex" "$@"
  echo
}
show note 440 261.63 452 20000
show name 11 2
show handler ZeltWav 60df8553-00c8-4fd7-8a07-6f25e30ab79c
show handlers
show lifecycle
echo "The tool is $halvex; the example is build/release/examples/lifecycle_example;"
echo "the Python wheel is in build/release/bindings/python/dist/."
echo "README.md, \"After the demo\", installs them and runs the C, Python and C# examples."
