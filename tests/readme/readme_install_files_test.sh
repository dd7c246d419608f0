#!/usr/bin/env bash
# Compares the table of installed files in a Markdown file with what an
# install of the build holds, component by component. The table is the one
# whose header reads "| component | files |"; each row names a component and
# every file it installs, as `path` items relative to the prefix.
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

# README rows as "component path" lines.
awk '
  /^\| component \| files \|$/ { in_table = 1; next }
  in_table && /^\|---/ { next }
  in_table && /^\|/ {
    split($0, cells, "|")
    component = cells[2]
    gsub(/[ `]/, "", component)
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

# Every component the README names, and the whole install, which must hold
# nothing that no component lists.
: >"${work}/installed.txt"
for component in $(cut -d' ' -f1 "${work}/readme.txt" | sort -u); do
  cmake --install "${build_dir}" --prefix "${work}/${component}" --strip \
    --component "${component}" >/dev/null
  (cd "${work}/${component}" && find . -type f -printf "${component} %P\n") \
    >>"${work}/installed.txt"
done
cmake --install "${build_dir}" --prefix "${work}/all" --strip >/dev/null
all_files=$(cd "${work}/all" && find . -type f | wc -l)
sort -o "${work}/installed.txt" "${work}/installed.txt"

status=0
if ! diff --label README --label installed -u "${work}/readme.txt" \
  "${work}/installed.txt"; then
  echo "the README's table of installed files differs from the install"
  status=1
fi
listed=$(wc -l <"${work}/installed.txt")
if ((all_files != listed)); then
  echo "the whole install holds ${all_files} files, its components ${listed}"
  status=1
fi
((status == 0)) && echo "${listed} installed files, as the README lists them"
exit "${status}"
