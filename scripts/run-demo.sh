#!/usr/bin/env bash
# Sets up a Debian 12 machine with what the library, the tool and the example
# need (not the test tools), builds them, and runs the tool on a few examples.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh demo
cmake --preset release -DBUILD_TESTING=OFF -DHALVEX_BUILD_BENCHMARKS=OFF \
  >/dev/null
cmake --build --preset release --target halvex_tool lifecycle_example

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
echo "The tool is $halvex; the example is build/release/examples/lifecycle_example."
echo "README.md, \"The halvex tool\", says how to put the tool on the PATH."
