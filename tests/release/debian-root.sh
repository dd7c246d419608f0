#!/usr/bin/env bash
# Makes sure that CACHE_DIR holds a minimal Debian 12 root as a tarball, with
# what building a consumer takes, from the mirror that apt already uses, and
# prints the tarball's path. Needs root (debootstrap, chroot).
#   debian-root.sh CACHE_DIR
set -euo pipefail
cache_dir=$1
packages=g++,cmake,ninja-build,pkg-config,libboost-dev
tarball="${cache_dir}/bookworm-minbase-$(printf '%s' "${packages}" | sha256sum | cut -c1-12).tar"
if [ -f "${tarball}" ]; then
  echo "${tarball}"
  exit 0
fi

# The first Debian mirror of apt's own sources, one-line or deb822 form.
mirror=$(
  { cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null \
      | awk '$1 == "deb" && $0 ~ /bookworm/ { for (i = 2; i <= NF; i++) if ($i ~ /^https?:/) { print $i; exit } }'
    cat /etc/apt/sources.list.d/*.sources 2>/dev/null \
      | awk '/^URIs:/ { print $2 }'
  } | grep -v -e security -e '^$' | head -n1)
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
