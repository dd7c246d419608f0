#!/usr/bin/env bash
# Runs every shell transcript of the given Markdown pages and compares what
# it prints with what the page shows. A transcript is a fenced block whose first line
# starts with "$ "; each "$ " line is a command, run through sh -c with the
# given tool as `halvex`, and the lines after it, up to the next command or
# the block's end, are its standard output and error as a terminal shows
# them. In an expected line, <1234> stands for any decimal number, as the
# thread identifier of a trace line. Trailing CRs are dropped, since a
# terminal shows none, and exit statuses are not compared, since a transcript
# does not show them. A folder among the pages stands for its *.md files.
#   readme_transcripts_test.sh TOOL PAGE...
set -euo pipefail

if [[ $# -lt 2 ]]; then
  echo "usage: $0 TOOL PAGE..." >&2
  exit 2
fi
tool=$1
shift
pages=()
for argument in "$@"; do
  if [[ -d "${argument}" ]]; then
    pages+=("${argument}"/*.md)
  else
    pages+=("${argument}")
  fi
done
[[ -x "${tool}" ]] || { echo "${tool} is not an executable" >&2; exit 2; }
for page in "${pages[@]}"; do
  [[ -r "${page}" ]] || { echo "cannot read ${page}" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT
mkdir "${work}/bin" "${work}/run"
ln -s "$(cd "$(dirname "${tool}")" && pwd)/$(basename "${tool}")" \
  "${work}/bin/halvex"
# The transcripts show the tool with no trace settings of the caller's.
unset PELLMAR_TRACE

placeholder='<1234>'
checked=0
failed=0

# Escapes a line for an extended regular expression, then lets the
# placeholder match a number.
line_pattern() {
  local escaped
  escaped=$(printf '%s' "$1" | sed -e 's/[][\.*^$+?(){}|]/\\&/g')
  printf '^%s$' "${escaped//${placeholder}/<[0-9]+>}"
}

check() {
  local where=$1 command=$2
  shift 2
  local expected=("$@")
  local output
  output=$(cd "${work}/run" && PATH="${work}/bin:${PATH}" sh -c "${command}" 2>&1) || true
  local actual=()
  if [[ -n "${output}" ]]; then
    mapfile -t actual <<<"${output}"
  fi
  actual=("${actual[@]%$'\r'}")
  checked=$((checked + 1))
  local differs=0
  if [[ ${#actual[@]} -ne ${#expected[@]} ]]; then
    differs=1
  else
    local i
    for i in "${!expected[@]}"; do
      if [[ "${expected[i]}" == *"${placeholder}"* ]]; then
        local pattern
        pattern=$(line_pattern "${expected[i]}")
        [[ "${actual[i]}" =~ ${pattern} ]] || differs=1
      elif [[ "${actual[i]}" != "${expected[i]}" ]]; then
        differs=1
      fi
    done
  fi
  if ((differs)); then
    failed=$((failed + 1))
    echo "FAILED: ${where}: \$ ${command}"
    diff <(printf '%s\n' "${expected[@]}") <(printf '%s\n' "${actual[@]}") \
      --label page --label actual -u || true
  fi
}

command=
where=
expected=()
flush() {
  if [[ -n "${command}" ]]; then
    check "${where}" "${command}" "${expected[@]}"
  fi
  command=
  expected=()
}
for page in "${pages[@]}"; do
  in_block=0
  transcript=0
  number=0
  while IFS= read -r line || [[ -n "${line}" ]]; do
    number=$((number + 1))
    if [[ "${line}" == '```'* ]]; then
      flush
      in_block=$((1 - in_block))
      transcript=-1
      continue
    fi
    ((in_block)) || continue
    if ((transcript == -1)); then
      transcript=0
      [[ "${line}" == '$ '* ]] && transcript=1
    fi
    ((transcript == 1)) || continue
    if [[ "${line}" == '$ '* ]]; then
      flush
      command=${line#'$ '}
      where="${page} line ${number}"
    else
      expected+=("${line}")
    fi
  done <"${page}"
  flush
  if ((in_block)); then
    echo "${page}: a block that never ends" >&2
    exit 1
  fi
done

if ((checked == 0)); then
  echo "${pages[*]}: no transcript" >&2
  exit 1
fi
echo "${checked} commands checked, ${failed} differ"
((failed == 0))
