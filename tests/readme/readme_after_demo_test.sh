#!/usr/bin/env bash
# Follows the README as a new user would: in a fresh clone of the source
# folder's repository at HEAD, runs scripts/run-demo.sh, then the commands of
# the clone's README section "After the demo", in order, in one shell in the
# clone, with a HOME of the test's own. The section's sh blocks are the
# commands, each of which must succeed; a fenced block without a language
# (or marked text) right after one shows what that block prints, standard
# output and error together. The programs of the README's examples that the
# section runs are saved in the clone first, as the section asks: the first
# block of the given kind under each heading of the list below, as the file
# it names. Blocks that call mcs or mono are skipped, with a message, where
# Mono is missing.
# Exits with 77 (skipped) when the source folder is not a git repository, as
# in a tree unpacked from a tarball.
#   readme_after_demo_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 SOURCE_DIR WORK_DIR" >&2
  exit 2
fi
source_dir=$1
work=$(realpath -m "$2")
section='### After the demo'
# heading, block kind, file: one a line, tab-separated.
programs=$'### C: a subscription and a note name\tc\tlifecycle.c
### Python: a note and a handler\tpython\texample.py
### C#: a note and a handler\tcsharp\tExample.cs'

top=$(git -C "${source_dir}" rev-parse --show-toplevel 2>/dev/null || true)
if [[ -z "${top}" || ! "${top}" -ef "${source_dir}" ]]; then
  echo "SKIPPED: ${source_dir} is not a git repository, so there is no clone to follow the README in"
  exit 77
fi

rm -rf "${work}"
mkdir -p "${work}/blocks" "${work}/home"
clone="${work}/clone"
git clone --quiet "${source_dir}" "${clone}"
readme="${clone}/README.md"

# Splits the section into blocks/<n>.sh, with the README line of each in
# blocks/<n>.line and what it prints, when shown, in blocks/<n>.expected;
# and writes the programs into the clone.
awk -v dir="${work}/blocks" -v section="${section}" -v programs="${programs}" \
    -v clone="${clone}" '
  BEGIN {
    count = split(programs, rows, "\n")
    for (i = 1; i <= count; i++) {
      split(rows[i], cells, "\t")
      program_kind[cells[1]] = cells[2]
      program_file[cells[1]] = cells[3]
    }
  }
  function fail(message) {
    printf "README line %d: %s\n", NR, message > "/dev/stderr"
    failed = 1
    exit 1
  }
  function fail_whole(message) {
    printf "%s: %s\n", FILENAME, message > "/dev/stderr"
    exit 1
  }
  function level(line) { match(line, /^#+/); return RLENGTH }
  !in_block && /^#/ {
    if (in_section && level($0) <= section_level) in_section = 0
    if (program && level($0) <= program_level) program = ""
    if ($0 == section) { in_section = 1; found = 1; section_level = level($0); next }
    if ($0 in program_kind) { program = $0; program_level = level($0); next }
  }
  /^```/ {
    if (!in_block) {
      in_block = 1
      kind = substr($0, 4)
      body = ""
      start = NR
      next
    }
    in_block = 0
    if (program && kind == program_kind[program] && !(program in written)) {
      file = clone "/" program_file[program]
      printf "%s", body > file
      close(file)
      written[program] = 1
    }
    if (!in_section) next
    if (kind == "sh") {
      blocks++
      printf "%s", body > (dir "/" blocks ".sh")
      print start > (dir "/" blocks ".line")
      close(dir "/" blocks ".sh")
      close(dir "/" blocks ".line")
      awaiting_output = 1
    } else if ((kind == "" || kind == "text") && awaiting_output) {
      printf "%s", body > (dir "/" blocks ".expected")
      close(dir "/" blocks ".expected")
      awaiting_output = 0
    } else {
      fail("a " (kind == "" ? "plain" : kind) " block that follows no sh block")
    }
    next
  }
  in_block { body = body $0 "\n" }
  END {
    if (failed) exit 1
    if (in_block) fail("a block that never ends")
    if (!found) fail_whole("no section \"" section "\"")
    if (!blocks) fail_whole("the section \"" section "\" holds no sh block")
    for (heading in program_kind)
      if (!(heading in written))
        fail_whole("the section \"" heading "\" holds no " program_kind[heading] " block")
  }
' "${readme}"

# A user's environment: nothing of the caller's build settings, libraries
# or packages.
export HOME="${work}/home"
unset PKG_CONFIG_PATH LD_LIBRARY_PATH PYTHONPATH HALVEX_C_LIBRARY MONO_PATH \
  PELLMAR_TRACE CMAKE_PREFIX_PATH
cd "${clone}"

echo "--- bash scripts/run-demo.sh"
started=${SECONDS}
# Beside the other tests of the suite, the demo's build takes what CPU they
# leave.
if ! nice -n 19 bash scripts/run-demo.sh >"${work}/demo.log" 2>&1; then
  tail -n 40 "${work}/demo.log"
  echo "FAILED: scripts/run-demo.sh"
  exit 1
fi
echo "the demo took $((SECONDS - started)) s"

has_mono=1
command -v mcs >/dev/null && command -v mono >/dev/null || has_mono=0

# One shell runs every block, so that what a block exports stays for the
# next; each block's output goes to its own file.
script="${work}/steps.sh"
{
  echo 'set -euo pipefail'
  for block in "${work}"/blocks/*.sh; do
    n=$(basename "${block}" .sh)
    if ((!has_mono)) && grep -Eq '(^|[^[:alnum:]_/.-])(mcs|mono)( |$)' "${block}"; then
      echo "echo 'SKIPPED: the block at README line $(cat "${work}/blocks/${n}.line") needs mcs and mono (mono-mcs, mono-runtime)'"
      continue
    fi
    echo "echo ${n} > '${work}/blocks/current'"
    echo '{'
    cat "${block}"
    echo "} > '${work}/blocks/${n}.actual' 2>&1"
  done
} >"${script}"

failed=0
if ! bash "${script}"; then
  n=$(cat "${work}/blocks/current")
  echo "FAILED: the block at README line $(cat "${work}/blocks/${n}.line") fails:"
  cat "${work}/blocks/${n}.sh"
  echo "--- it printed:"
  cat "${work}/blocks/${n}.actual"
  exit 1
fi

checked=0
for block in "${work}"/blocks/*.sh; do
  n=$(basename "${block}" .sh)
  actual_file="${work}/blocks/${n}.actual"
  expected_file="${work}/blocks/${n}.expected"
  [[ -f "${actual_file}" && -f "${expected_file}" ]] || continue
  checked=$((checked + 1))
  mapfile -t expected <"${expected_file}"
  actual=()
  mapfile -t actual <"${actual_file}"
  actual=("${actual[@]%$'\r'}")
  if [[ "$(printf '%s\n' "${actual[@]}")" != "$(printf '%s\n' "${expected[@]}")" ]]; then
    failed=$((failed + 1))
    echo "FAILED: the block at README line $(cat "${work}/blocks/${n}.line") prints otherwise:"
    diff <(printf '%s\n' "${expected[@]}") <(printf '%s\n' "${actual[@]}") \
      --label README --label actual -u || true
  fi
done
echo "${checked} outputs of \"${section#\#\#\# }\" compared after the demo, ${failed} differ"
((failed == 0))
