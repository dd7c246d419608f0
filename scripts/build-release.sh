#!/usr/bin/env bash
# Builds the release archives into dist/: halvex-<version>-win64.zip from
# the windows preset, halvex-<version>-Linux-x86_64.tar.gz and the .deb from
# the release preset, and beside each archive its -debug archive of debug
# information. The binaries inside are stripped.
set -euo pipefail
cd "$(dirname "$0")/.."

rm -rf dist
mkdir -p dist
for preset in release windows; do
  echo "=== ${preset} archives ==="
  cmake --preset "${preset}"
  cmake --build --preset "${preset}"
  packages="build/${preset}/packages"
  rm -rf "${packages}"
  cpack --config "build/${preset}/CPackConfig.cmake" -B "${packages}"
  find "${packages}" -maxdepth 1 -type f \
    \( -name '*.zip' -o -name '*.tar.gz' -o -name '*.deb' \) \
    -exec cp {} dist/ \;
done
ls -l dist
