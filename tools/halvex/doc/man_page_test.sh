#!/usr/bin/env bash
# halvex(1) renders without a warning, and names every command and option
# that the tool's own help lists, so that the page keeps up with the tool.
# Arguments: scdoc, the page's source, a scratch folder, the tool.
set -euo pipefail
scdoc=$1 source=$2 work=$3 tool=$4
rm -rf "${work}" && mkdir -p "${work}"

"${scdoc}" <"${source}" >"${work}/halvex.1"
if command -v man >/dev/null; then
  MANWIDTH=80 man --warnings -l "${work}/halvex.1" >"${work}/page.txt" \
    2>"${work}/warnings.txt"
  if [ -s "${work}/warnings.txt" ]; then
    echo "halvex.1 renders with warnings:" >&2
    cat "${work}/warnings.txt" >&2
    exit 1
  fi
  grep -q '^NAME' "${work}/page.txt" || { echo "no NAME section" >&2; exit 1; }
fi

missing=0
commands=$("${tool}" --help | awk '/^Subcommands:/ {on = 1; next} on && !NF {exit} on {print $1}')
[ -n "${commands}" ] || { echo "no command in the tool's help" >&2; exit 1; }
for command in ${commands}; do
  if ! grep -q "^\*${command}\*" "${source}"; then
    echo "halvex.1 lacks the command ${command}" >&2
    missing=1
  fi
  for option in $("${tool}" "${command}" --help | grep -oE '^ +(-[a-z],)?--[a-z0-9-]+' \
      | grep -oE -- '--[a-z0-9-]+'); do
    if ! grep -qF -- "*${option}*" "${source}"; then
      echo "halvex.1 lacks ${command}'s option ${option}" >&2
      missing=1
    fi
  done
done
exit "${missing}"
