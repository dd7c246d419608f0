#!/usr/bin/env bash
# Builds the release archives into dist/: halvex-<version>-win64.zip from
# the windows preset, halvex-<version>-Linux-x86_64.tar.gz, the Debian
# packages and the Python wheel from the release preset, and beside each
# archive its -debug archive of debug information. The binaries inside are
# stripped. The archives and packages carry the bindings.
#
# Each preset builds in a folder of its own, build/dist-<preset>, without
# tests and with the run path of the install from the start, so that nothing
# of the build folder's place stays in a binary. Every time in the archives
# is SOURCE_DATE_EPOCH: the commit's time unless set, so that two builds of
# one commit give the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || true)
  # Outside a clone: 2026-01-01T00:00:00Z.
  SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-1767225600}
fi
export SOURCE_DATE_EPOCH
umask 022

rm -rf dist
mkdir -p dist
for preset in release windows; do
  echo "=== ${preset} archives ==="
  build="build/dist-${preset}"
  cmake --preset "${preset}" -B "${build}" --fresh \
    -DBUILD_TESTING=OFF -DHALVEX_BUILD_BENCHMARKS=OFF \
    -DHALVEX_BUILD_EXAMPLES=OFF -DHALVEX_BUILD_BINDINGS=ON \
    -DCMAKE_BUILD_WITH_INSTALL_RPATH=ON
  # Only this build's wheel, whatever version the folder built before.
  rm -rf "${build}/bindings/python/dist"
  cmake --build "${build}"
  if [ "${preset}" = release ]; then
    cmake --build "${build}" --target python_wheel
    cp "${build}"/bindings/python/dist/halvex-*.whl dist/
  fi
  packages="${build}/packages"
  rm -rf "${packages}"
  cpack --config "${build}/CPackConfig.cmake" -B "${packages}"
  find "${packages}" -maxdepth 1 -type f \
    \( -name '*.zip' -o -name '*.tar.gz' -o -name '*.deb' \) \
    -exec cp {} dist/ \;
done
ls -l dist
