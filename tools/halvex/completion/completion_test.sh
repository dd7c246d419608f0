#!/usr/bin/env bash
# The completion offers the tool's commands and, after each command, exactly
# the options that its help lists. Arguments: the completion file, the tool.
set -euo pipefail
completion=$1 tool=$2
# shellcheck source=/dev/null
source "${completion}"

complete_line() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _halvex
  printf '%s\n' "${COMPREPLY[@]}" | sort -u
}

failed=0
expect() {
  local what=$1 expected=$2 got=$3
  if [ "${expected}" != "${got}" ]; then
    echo "${what}: expected" >&2; echo "${expected}" >&2
    echo "got" >&2; echo "${got}" >&2
    failed=1
  fi
}

commands=$("${tool}" --help | awk '/^Subcommands:/ {on = 1; next} on && !NF {exit} on {print $1}' | sort -u)
expect "halvex <TAB>" "${commands}" "$(complete_line halvex '' | grep -v '^-')"
expect "halvex he<TAB>" "help" "$(complete_line halvex he)"
for command in ${commands}; do
  [ "${command}" = help ] && continue
  options=$("${tool}" "${command}" --help | grep -oE '^ +(-[a-z],)?--[a-z0-9-]+' \
    | grep -oE -- '-[a-z]|--[a-z0-9-]+' | sort -u)
  expect "halvex ${command} -<TAB>" "${options}" "$(complete_line halvex "${command}" -)"
  expect "halvex ${command} 4<TAB>" "" "$(complete_line halvex "${command}" 4)"
done
expect "halvex note --lang <TAB>" "$(printf 'es\nfr\nit')" "$(complete_line halvex note --lang '')"
exit "${failed}"
