#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Halvex and shows what it does.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release -DBUILD_TESTING=OFF >/dev/null
cmake --build --preset release --target lifecycle_example

./build/release/examples/lifecycle_example
