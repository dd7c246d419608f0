#!/usr/bin/env bash
# Makes sure that CACHE_DIR holds a minimal Debian 12 root as a tarball, with
# what building a consumer and using the Python and .NET bindings take, from
# the mirror that apt already uses, and prints the tarball's path. Needs root
# (debootstrap, chroot).
#   debian-root.sh CACHE_DIR
set -euo pipefail
cache_dir=$1
packages=g++,cmake,ninja-build,pkg-config,libboost-dev,python3,mono-mcs,mono-runtime
tarball="${cache_dir}/bookworm-minbase-$(printf '%s' "${packages}" | sha256sum | cut -c1-12).tar"
if [ -f "${tarball}" ]; then
  echo "${tarball}"
  exit 0
fi

# Every failure says what failed: set -e alone would end the script silently.
trap 'echo "debian-root: line ${LINENO}: \"${BASH_COMMAND}\" failed" >&2' ERR

# The first Debian mirror of apt's own sources, one-line or deb822 form;
# either kind of file may be absent.
apt_sources() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "${file}" ] || continue
    awk '$1 == "deb" && $0 ~ /bookworm/ { for (i = 2; i <= NF; i++) if ($i ~ /^https?:/) print $i }' "${file}"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "${file}" ] || continue
    awk '/^URIs:/ { for (i = 2; i <= NF; i++) print $i }' "${file}"
  done
}
mirror=$(apt_sources | grep -v -e security -e '^$' | head -n1 || true)
[ -n "${mirror}" ] || { echo "debian-root: apt names no Debian mirror" >&2; exit 1; }

mkdir -p "${cache_dir}"
root="${cache_dir}/root.partial"
rm -rf "${root}"
debootstrap --variant=minbase --include="${packages}" bookworm "${root}" "${mirror}" >&2
chroot "${root}" apt-get clean
tar -C "${root}" -cf "${tarball}.partial" .
mv "${tarball}.partial" "${tarball}"
rm -rf "${root}"
echo "${tarball}"
