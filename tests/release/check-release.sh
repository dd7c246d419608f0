#!/usr/bin/env bash
# Tests what a release ships, as a host receives it:
# - the core library stand-in installed alone into one prefix, Halvex built
#   against it (its whole test suite) and installed into another, and a
#   consumer built and run against both;
# - the archives of scripts/build-release.sh, each unpacked into a fresh
#   folder: a consumer built against it and run; on Windows cross-built and
#   run under Wine beside the unpacked DLLs with WINEPATH unset, as is the
#   unpacked halvex.exe.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
work="${root}/build/release-checks"
rm -rf "${work}"
mkdir -p "${work}"

version=$(sed -n 's/^#define HALVEX_VERSION_\(MAJOR\|MINOR\|PATCH\) \([0-9]*\)$/\2/p' \
  include/halvex/version.h | paste -sd.)
jobs=6

consumer() {
  cmake -DSOURCE_DIR="${root}/tests/consumer" -DGENERATOR=Ninja "$@" \
    -P "${root}/tests/consumer/run_consumer_test.cmake"
}

fail() {
  echo "check-release: $*" >&2
  exit 1
}

# has_licence FOLDER WHAT: the unpacked FOLDER carries the tree's LICENSE.
has_licence() {
  local licence="$1/share/doc/halvex/LICENSE"
  [ -f "${licence}" ] || fail "$2 has no share/doc/halvex/LICENSE"
  cmp -s "${licence}" LICENSE || fail "$2 carries another licence than LICENSE"
}

echo "--- Halvex against a separately installed core library ---"
cmake -S pellmar -B "${work}/core-build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "${work}/core-build" -j "${jobs}"
cmake --install "${work}/core-build" --prefix "${work}/core-prefix"
[ ! -e "${work}/core-prefix/include/halvex" ] || fail "the core prefix holds Halvex"
cmake -S . -B "${work}/halvex-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DHALVEX_USE_INSTALLED_CORE=ON -DCMAKE_PREFIX_PATH="${work}/core-prefix" \
  -DBUILD_TESTING=ON -DHALVEX_BUILD_BENCHMARKS=OFF
# Nothing of pellmar/ may be built when the core library is installed.
if find "${work}/halvex-build" -name 'libpellmar*' | grep -q .; then
  fail "the build against the installed core library built the stand-in"
fi
cmake --build "${work}/halvex-build" -j "${jobs}"
ctest --test-dir "${work}/halvex-build" -j "${jobs}" --output-on-failure \
  --no-tests=error --timeout 600
cmake --install "${work}/halvex-build" --prefix "${work}/halvex-prefix" --strip
[ ! -e "${work}/halvex-prefix/lib/libpellmar.so" ] \
  || fail "Halvex's prefix holds a core library"
consumer -DPREFIX="${work}/halvex-prefix" -DCORE_PREFIX="${work}/core-prefix" \
  -DWORK_DIR="${work}/consumer-two-prefixes"

echo "--- the Windows ZIP ---"
zip="dist/halvex-${version}-win64.zip"
[ -f "${zip}" ] || fail "${zip} is missing; run scripts/build-release.sh"
unpacked="${work}/win64"
mkdir -p "${unpacked}"
(cd "${unpacked}" && cmake -E tar xf "${root}/${zip}")
expected_bin="halvex.dll halvex.exe halvex_c.dll libgcc_s_seh-1.dll libpellmar.dll libstdc++-6.dll libwinpthread-1.dll"
actual_bin=$(cd "${unpacked}/bin" && LC_ALL=C ls | paste -sd' ')
[ "${actual_bin}" = "${expected_bin}" ] \
  || fail "the ZIP's bin/ holds '${actual_bin}', not '${expected_bin}'"
for library in libhalvex.dll.a libhalvex_c.dll.a halvex_c.lib libpellmar.dll.a \
               cmake/halvex/halvexConfig.cmake \
               cmake/pellmar/pellmarConfig.cmake; do
  [ -f "${unpacked}/lib/${library}" ] || fail "the ZIP has no lib/${library}"
done
[ -f "${unpacked}/include/halvex/utility.h" ] || fail "the ZIP has no headers"
has_licence "${unpacked}" "the ZIP"
for binary in "${unpacked}"/bin/*; do
  if x86_64-w64-mingw32-objdump -h "${binary}" | grep -q '\.debug_info'; then
    fail "$(basename "${binary}") is shipped with its debug information"
  fi
done
debug_zip="dist/halvex-${version}-win64-debug.zip"
for debug_file in bin/halvex.dll.debug bin/halvex_c.dll.debug bin/libpellmar.dll.debug \
                  bin/halvex.exe.debug; do
  cmake -E tar tf "${debug_zip}" | grep -qx "${debug_file}" \
    || fail "${debug_zip} has no ${debug_file}"
done

# A Wine prefix of this check's own; only the DLLs beside an executable can
# serve it.
export WINEPREFIX="${work}/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH
stop_wine() { wineserver -k 2>/dev/null || true; }
trap stop_wine EXIT
note=$(wine "${unpacked}/bin/halvex.exe" note 440 | tr -d '\r')
[ "${note}" = "440 Hz  A4  +0 cents  (note 0, octave 4)" ] \
  || fail "the unpacked halvex.exe answered '${note}' to note 440"
handlers=$(wine "${unpacked}/bin/halvex.exe" handlers | tr -d '\r')
grep -q "^12 *ZeltWav " <<<"${handlers}" \
  || fail "the unpacked halvex.exe listed no ZeltWav handler:
${handlers}"
consumer -DPREFIX="${unpacked}" -DWORK_DIR="${work}/consumer-win64" \
  -DTOOLCHAIN_FILE="${root}/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DWINE="$(command -v wine)"
stop_wine

echo "--- the Linux tar.gz and .deb ---"
tarball="dist/halvex-${version}-Linux-x86_64.tar.gz"
deb="dist/halvex_${version}_amd64.deb"
for archive in "${tarball}" "${deb}"; do
  [ -f "${archive}" ] || fail "${archive} is missing; run scripts/build-release.sh"
done
mkdir -p "${work}/linux-tar" "${work}/linux-deb"
tar -xzf "${tarball}" -C "${work}/linux-tar"
dpkg-deb -x "${deb}" "${work}/linux-deb"
for prefix in "${work}/linux-tar" "${work}/linux-deb/usr"; do
  has_licence "${prefix}" "${prefix}"
  if find "${prefix}" -name '*.debug' | grep -q .; then
    fail "${prefix} holds debug files, which belong in the -debug archive"
  fi
  note=$("${prefix}/bin/halvex" note 440)
  [ "${note}" = "440 Hz  A4  +0 cents  (note 0, octave 4)" ] \
    || fail "${prefix}/bin/halvex answered '${note}' to note 440"
  consumer -DPREFIX="${prefix}" -DWORK_DIR="${prefix}-consumer"
done

echo "--- shipped files ---"
ls -l dist
(cd "${unpacked}" && find . -type f | sort | xargs ls -l | awk '{print $5, $9}')
