#!/usr/bin/env bash
# Tests what a release ships, as a host receives it:
# - the core library stand-in installed alone into one prefix, Halvex built
#   against it (the tool, the example and the tests that need no test
#   controls) and installed into another, and a consumer built and run
#   against both;
# - the archives of scripts/build-release.sh, each unpacked into a fresh
#   folder: a consumer built against it and run; on Windows cross-built and
#   run under Wine beside the unpacked DLLs with WINEPATH unset, as is the
#   unpacked halvex.exe;
# - the licence and the third-party notices in every archive and package;
# - the pure Python package in the ZIP, without native files;
# - lintian on every Debian package, which must report no error; as root,
#   the packages installed into a throwaway Debian root, the tool run, the
#   Python package imported, the C# example built and run against the .NET
#   assembly, and a consumer built there against the -dev package;
# - the Python wheel installed offline into a fresh virtual environment and
#   called there;
# - a second build of the archives from a copy of the tree in another
#   folder, which must give the same bytes.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
work="${root}/build/release-checks"
# The Debian root's /proc of a run that was killed while Mono ran there.
proc_in_root="${work}/debian-root/proc"
if mountpoint -q "${proc_in_root}" 2>/dev/null; then umount "${proc_in_root}"; fi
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

# python_check WHAT ROOT LIBRARY COMMAND...: one call of the Python package
# by COMMAND, a python3 run with LD_DEBUG=libs in the folder ROOT ("" for
# this system), which must answer and load the C library from the file
# LIBRARY (under ROOT), as the dynamic loader's trace names it.
python_check() {
  local what=$1 root=$2 library=$3 answer loaded trace="${work}/python-check.log"
  shift 3
  answer=$("$@" -c 'import halvex; print(halvex.note_name(1, 4))' 2>"${trace}") \
    || { grep -v '^ *[0-9]*:' "${trace}"; fail "${what}: the Python package does not work"; }
  [ "${answer}" = "A♯/Bb4" ] || fail "${what}: the Python package answered '${answer}'"
  loaded=$(sed -n 's/^ *[0-9]*:[[:space:]]*calling init: \(.*libhalvex_c.*\)$/\1/p' "${trace}")
  [[ -n "${loaded}" && "${root}${loaded}" -ef "${root}${library}" ]] \
    || fail "${what}: the Python package loaded '${loaded}', not ${library}"
}

# has_licence FOLDER WHAT: the unpacked FOLDER carries the tree's LICENSE.
has_licence() {
  local licence="$1/share/doc/halvex/LICENSE"
  [ -f "${licence}" ] || fail "$2 has no share/doc/halvex/LICENSE"
  cmp -s "${licence}" LICENSE || fail "$2 carries another licence than LICENSE"
}

# has_notices FOLDER WHAT: the unpacked FOLDER carries the tree's notices.
has_notices() {
  local notices="$1/share/doc/halvex/THIRD-PARTY-NOTICES"
  [ -f "${notices}" ] || fail "$2 has no share/doc/halvex/THIRD-PARTY-NOTICES"
  cmp -s "${notices}" THIRD-PARTY-NOTICES \
    || fail "$2 carries other notices than THIRD-PARTY-NOTICES"
}

echo "--- Halvex against a separately installed core library ---"
cmake -S pellmar -B "${work}/core-build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "${work}/core-build" -j "${jobs}"
cmake --install "${work}/core-build" --prefix "${work}/core-prefix"
[ ! -e "${work}/core-prefix/include/halvex" ] || fail "the core prefix holds Halvex"
[ ! -e "${work}/core-prefix/include/pellmar/controls.h" ] \
  || fail "the core prefix installs the test controls"
cmake -S . -B "${work}/halvex-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DHALVEX_USE_INSTALLED_CORE=ON -DCMAKE_PREFIX_PATH="${work}/core-prefix" \
  -DBUILD_TESTING=ON -DHALVEX_BUILD_BENCHMARKS=OFF
# Nothing of pellmar/ may be built when the core library is installed.
if find "${work}/halvex-build" -name 'libpellmar*' | grep -q .; then
  fail "the build against the installed core library built the stand-in"
fi
cmake --build "${work}/halvex-build" -j "${jobs}"
for program in tools/halvex/halvex examples/lifecycle_example; do
  [ -x "${work}/halvex-build/${program}" ] \
    || fail "the build against the installed core library has no ${program}"
done
"${work}/halvex-build/examples/lifecycle_example" >/dev/null \
  || fail "the example failed against the installed core library"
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
[ -f "${unpacked}/include/halvex/detail/utf8.h" ] || fail "the ZIP has no internal text header"
has_licence "${unpacked}" "the ZIP"
has_notices "${unpacked}" "the ZIP"
for binary in "${unpacked}"/bin/*; do
  if x86_64-w64-mingw32-objdump -h "${binary}" | grep -q '\.debug_info'; then
    fail "$(basename "${binary}") is shipped with its debug information"
  fi
done
# The pure Python package, beside bin/: the package's files and nothing
# native (the Windows build has no Python to import it with).
expected_python=$(cd bindings/python/halvex && LC_ALL=C ls -- *.py py.typed | paste -sd' ')
actual_python=$(cd "${unpacked}/python/halvex" 2>/dev/null && LC_ALL=C find . -type f -printf '%P\n' \
  | LC_ALL=C sort | paste -sd' ') || fail "the ZIP has no python/halvex/"
[ "${actual_python}" = "${expected_python}" ] \
  || fail "the ZIP's python/halvex/ holds '${actual_python}', not '${expected_python}'"
for file in ${expected_python}; do
  cmp -s "bindings/python/halvex/${file}" "${unpacked}/python/halvex/${file}" \
    || fail "the ZIP's python/halvex/${file} differs from the tree's"
done
debug_zip="dist/halvex-${version}-win64-debug.zip"
# Listed once: grep -q stops reading early, which pipefail takes for an error.
debug_files=$(cmake -E tar tf "${debug_zip}")
for debug_file in bin/halvex.dll.debug bin/halvex_c.dll.debug bin/libpellmar.dll.debug \
                  bin/halvex.exe.debug; do
  grep -qx "${debug_file}" <<<"${debug_files}" \
    || fail "${debug_zip} has no ${debug_file}"
done
# Every DLL that this build did not make (it has no debug file of ours) is
# someone else's and must be named in the notices.
for dll in "${unpacked}"/bin/*.dll; do
  name=$(basename "${dll}")
  grep -qx "bin/${name}.debug" <<<"${debug_files}" && continue
  grep -qF "${name}" THIRD-PARTY-NOTICES \
    || fail "the ZIP ships ${name}, which THIRD-PARTY-NOTICES does not name"
done

# A Wine prefix of this check's own; only the DLLs beside an executable can
# serve it.
export WINEPREFIX="${work}/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH
stop_wine() { wineserver -k 2>/dev/null || true; }
trap stop_wine EXIT
note=$(wine "${unpacked}/bin/halvex.exe" note 440 | tr -d '\r')
[ "${note}" = "440 Hz  A4  +0 cents  MIDI 69" ] \
  || fail "the unpacked halvex.exe answered '${note}' to note 440"
handlers=$(wine "${unpacked}/bin/halvex.exe" handlers | tr -d '\r')
grep -q $'^12\tZeltWav\t' <<<"${handlers}" \
  || fail "the unpacked halvex.exe listed no ZeltWav handler:
${handlers}"
consumer -DPREFIX="${unpacked}" -DWORK_DIR="${work}/consumer-win64" \
  -DTOOLCHAIN_FILE="${root}/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DWINE="$(command -v wine)"
stop_wine

echo "--- the Linux tar.gz and Debian packages ---"
tarball="dist/halvex-${version}-Linux-x86_64.tar.gz"
[ -f "${tarball}" ] || fail "${tarball} is missing; run scripts/build-release.sh"
debs=(dist/*.deb)
for package in libhalvex0_${version}-1_amd64 libhalvex-dev_${version}-1_amd64 \
               halvex_${version}-1_amd64 python3-halvex_${version}-1_all \
               libhalvex-cil_${version}-1_all; do
  [ -f "dist/${package}.deb" ] \
    || fail "dist/ has no ${package}.deb; run scripts/build-release.sh"
done
# The pure Python package, for any architecture, on the C library of
# libhalvex0.
python_deb="dist/python3-halvex_${version}-1_all.deb"
python_depends=$(dpkg-deb -f "${python_deb}" Depends)
[ "${python_depends}" = "libhalvex0 (= ${version}-1), python3 (>= 3.8)" ] \
  || fail "${python_deb} depends on '${python_depends}'"
python_files=$(dpkg-deb --fsys-tarfile "${python_deb}" | tar -t \
  | sed -n 's|^\./usr/lib/python3/dist-packages/halvex/\(..*\)|\1|p' | LC_ALL=C sort | paste -sd' ')
[ "${python_files}" = "${expected_python}" ] \
  || fail "${python_deb} holds '${python_files}' in the package, not '${expected_python}'"
mkdir -p "${work}/linux-tar" "${work}/linux-deb"
tar -xzf "${tarball}" -C "${work}/linux-tar"
for deb in "${debs[@]}"; do
  dpkg-deb -x "${deb}" "${work}/linux-deb"
  package=$(dpkg-deb -f "${deb}" Package)
  for doc in copyright changelog.Debian.gz; do
    [ -f "${work}/linux-deb/usr/share/doc/${package}/${doc}" ] \
      || fail "${deb} has no /usr/share/doc/${package}/${doc}"
  done
done
for prefix in "${work}/linux-tar" "${work}/linux-deb/usr"; do
  has_licence "${prefix}" "${prefix}"
  has_notices "${prefix}" "${prefix}"
  if find "${prefix}" -name '*.debug' | grep -q .; then
    fail "${prefix} holds debug files, which belong in the -debug archive"
  fi
  note=$("${prefix}/bin/halvex" note 440)
  [ "${note}" = "440 Hz  A4  +0 cents  MIDI 69" ] \
    || fail "${prefix}/bin/halvex answered '${note}' to note 440"
  for file in share/man/man1/halvex.1.gz share/bash-completion/completions/halvex; do
    [ -f "${prefix}/${file}" ] || fail "${prefix} has no ${file}"
  done
  MANWIDTH=80 man -l "${prefix}/share/man/man1/halvex.1.gz" >"${prefix}-man.txt" \
    || fail "${prefix}'s halvex.1.gz does not render"
  grep -q '^SYNOPSIS' "${prefix}-man.txt" || fail "${prefix}'s halvex.1.gz has no synopsis"
  consumer -DPREFIX="${prefix}" -DWORK_DIR="${prefix}-consumer"
done

echo "--- the Python wheel in a fresh virtual environment ---"
wheels=(dist/halvex-"${version}"-py3-none-*.whl)
[ -f "${wheels[0]}" ] || fail "dist/ has no Python wheel; run scripts/build-release.sh"
[ "${#wheels[@]}" -eq 1 ] || fail "dist/ holds more than one Python wheel: ${wheels[*]}"
venv="${work}/wheel-venv"
python3 -m venv "${venv}"
env -u PYTHONPATH PIP_DISABLE_PIP_VERSION_CHECK=1 PIP_NO_CACHE_DIR=1 \
  "${venv}/bin/python" -m pip install --quiet --no-index "${root}/${wheels[0]}"
installed=$(cd "${work}" && "${venv}/bin/python" -m pip list --format=freeze \
  | grep -v -e '^pip==' -e '^setuptools==' | paste -sd' ')
[ "${installed}" = "halvex==${version}" ] \
  || fail "the wheel's virtual environment holds '${installed}'"
site_packages=$("${venv}/bin/python" -c 'import sysconfig; print(sysconfig.get_path("purelib"))')
(cd "${work}" && python_check "the installed wheel" "" \
  "${site_packages}/halvex/_native/libhalvex_c.so.1" \
  env -u HALVEX_C_LIBRARY -u LD_LIBRARY_PATH LD_DEBUG=libs "${venv}/bin/python" -I)

echo "--- lintian ---"
# Errors fail; the warnings left are explained in tests/release/README.md.
lintian --fail-on error "${debs[@]}" | tee "${work}/lintian.txt" \
  || fail "lintian reports errors on the Debian packages"
if grep -q no-manual-page "${work}/lintian.txt"; then
  fail "lintian finds a program without a manual page"
fi

echo "--- the Debian packages installed into a Debian root ---"
if [ "$(id -u)" -ne 0 ] || ! command -v debootstrap >/dev/null; then
  echo "check-release: SKIPPED installing the Debian packages: needs root and debootstrap"
else
  root_tarball=$(bash tests/release/debian-root.sh "${root}/build/debian-root-cache")
  debian_root="${work}/debian-root"
  mkdir -p "${debian_root}/tmp/debs"
  tar -C "${debian_root}" -xf "${root_tarball}"
  cp "${debs[@]}" "${debian_root}/tmp/debs/"
  cp -r tests/consumer "${debian_root}/tmp/consumer"
  cp -r bindings/dotnet/examples "${debian_root}/tmp/dotnet-example"
  in_root() { chroot "${debian_root}" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }
  # The root already holds every dependency from outside Halvex.
  in_root_debs=()
  for deb in "${debs[@]}"; do in_root_debs+=("/tmp/debs/$(basename "${deb}")"); done
  in_root dpkg -i "${in_root_debs[@]}"
  note=$(in_root halvex note 440)
  [ "${note}" = "440 Hz  A4  +0 cents  MIDI 69" ] \
    || fail "the installed halvex answered '${note}' to note 440"
  # python3-halvex with nothing on PYTHONPATH or HALVEX_C_LIBRARY: the
  # system's search finds libhalvex0's C library.
  python_check "python3-halvex in the Debian root" "${debian_root}" /usr/lib/libhalvex_c.so.1 \
    in_root env LD_DEBUG=libs python3
  # Its removal takes the byte-compiled files along.
  in_root dpkg --remove python3-halvex
  [ ! -e "${debian_root}/usr/lib/python3/dist-packages/halvex" ] \
    || fail "removing python3-halvex left $(cd "${debian_root}" && find usr/lib/python3/dist-packages/halvex | paste -sd' ')"
  # libhalvex-cil: the example compiled against the installed assembly, which
  # finds libhalvex0's C library two folders up from itself. Mono needs
  # /proc.
  mount -t proc proc "${proc_in_root}"
  trap 'umount "${proc_in_root}"; stop_wine' EXIT
  in_root mcs -nologo -r:/usr/lib/cli/halvex/Halvex.dll \
    -out:/tmp/dotnet-example/HalvexExample.exe /tmp/dotnet-example/HalvexExample.cs
  example=$(in_root env MONO_PATH=/usr/lib/cli/halvex mono /tmp/dotnet-example/HalvexExample.exe) \
    || fail "the C# example does not run against libhalvex-cil in the Debian root"
  umount "${proc_in_root}"
  trap stop_wine EXIT
  [ "${example}" = "$(cat bindings/dotnet/examples/HalvexExample.expected)" ] \
    || fail "the C# example printed otherwise against libhalvex-cil in the Debian root:
${example}"
  in_root cmake -DSOURCE_DIR=/tmp/consumer -DGENERATOR=Ninja -DPREFIX=/usr \
    -DWORK_DIR=/tmp/consumer-work -P /tmp/consumer/run_consumer_test.cmake
  rm -rf "${debian_root}"
fi

echo "--- the archives built again elsewhere ---"
# A copy of the tree (tracked files and new ones, as they are now; in a tree
# without a repository of its own, every file outside build/ and dist/) in a
# folder of another name and length, built again later: every archive must
# come out with the same bytes.
copy="${work}/reproduce/another-folder-for-the-same-commit"
mkdir -p "${copy}"
tree_files() {
  local top
  top=$(git rev-parse --show-toplevel 2>/dev/null || true)
  if [[ -n "${top}" && "${top}" -ef . ]]; then
    git ls-files -z --cached --others --exclude-standard
  else
    find . \( -path ./build -o -path ./dist -o -path ./.git \) -prune -o \
      -type f -print0
  fi
}
tree_files \
  | (while IFS= read -r -d '' file; do [ -e "${file}" ] && printf '%s\0' "${file}"; done) \
  | xargs -0 cp --parents -t "${copy}"
# The time scripts/build-release.sh took for the first build: the commit's,
# or without a repository its fixed default, which the copy takes too.
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || true)}
env ${epoch:+SOURCE_DATE_EPOCH=${epoch}} bash "${copy}/scripts/build-release.sh" \
  > "${work}/reproduce/build.log" 2>&1 \
  || { tail -n 30 "${work}/reproduce/build.log"; fail "the second build failed"; }
(cd dist && sha256sum -- * | sort -k2) > "${work}/reproduce/first.sha256"
(cd "${copy}/dist" && sha256sum -- * | sort -k2) > "${work}/reproduce/second.sha256"
cat "${work}/reproduce/first.sha256"
diff "${work}/reproduce/first.sha256" "${work}/reproduce/second.sha256" \
  || fail "two builds of one commit gave different archives"

echo "--- shipped files ---"
ls -l dist
(cd "${unpacked}" && find . -type f | sort | xargs ls -l | awk '{print $5, $9}')
