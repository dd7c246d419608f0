#!/usr/bin/env bash
# Compares the table of installed files in a Markdown file with what an
# install of the build holds, component by component, for every component
# the build installs. The table is the one whose header reads
# "| component | files |"; each row names a component and every file it
# installs, as `path` items relative to the prefix. When they differ, prints
# the table as the install has it.
#   readme_install_files_test.sh README BUILD_DIR WORK_DIR
set -euo pipefail

if [[ $# -ne 3 ]]; then
  echo "usage: $0 README BUILD_DIR WORK_DIR" >&2
  exit 2
fi
readme=$1
build_dir=$2
work=$(realpath -m "$3")
[[ -r "${readme}" ]] || { echo "cannot read ${readme}" >&2; exit 2; }

rm -rf "${work}"
mkdir -p "${work}"

# README rows as "component path" lines, the components in the README's order.
awk -v order="${work}/readme-order.txt" '
  /^\| component \| files \|$/ { in_table = 1; next }
  in_table && /^\|---/ { next }
  in_table && /^\|/ {
    split($0, cells, "|")
    component = cells[2]
    gsub(/[ `]/, "", component)
    print component > order
    files = cells[3]
    while (match(files, /`[^`]+`/)) {
      print component, substr(files, RSTART + 1, RLENGTH - 2)
      files = substr(files, RSTART + RLENGTH)
    }
    next
  }
  in_table { exit }
' "${readme}" | sort >"${work}/readme.txt"
if [[ ! -s "${work}/readme.txt" ]]; then
  echo "${readme} holds no table of installed files" >&2
  exit 1
fi

# Every component that the build's install scripts name.
components=$(grep -rhoE 'CMAKE_INSTALL_COMPONENT STREQUAL "[^"]+"' \
  --include=cmake_install.cmake "${build_dir}" | cut -d'"' -f2 | sort -u)
if [[ -z "${components}" ]]; then
  echo "${build_dir} installs no component" >&2
  exit 1
fi
: >"${work}/installed.txt"
for component in ${components}; do
  cmake --install "${build_dir}" --prefix "${work}/${component}" --strip \
    --component "${component}" >/dev/null
  (cd "${work}/${component}" && find . \( -type f -o -type l \) \
    -printf "${component} %P\n") >>"${work}/installed.txt"
done
sort -o "${work}/installed.txt" "${work}/installed.txt"

if diff --label README --label installed -u "${work}/readme.txt" \
  "${work}/installed.txt"; then
  echo "$(wc -l <"${work}/installed.txt") installed files, as the README lists them"
  exit 0
fi
echo "The README's table of installed files differs from the install, which holds:"
echo "| component | files |"
echo "|---|---|"
for component in $(cat "${work}/readme-order.txt") ${components}; do
  files=$(awk -v c="${component}" '$1 == c { printf "%s`%s`", sep, $2; sep = ", " }' \
    "${work}/installed.txt")
  [[ -n "${files}" ]] && echo "| \`${component}\` | ${files} |"
  sed -i "/^${component} /d" "${work}/installed.txt"
done
exit 1
