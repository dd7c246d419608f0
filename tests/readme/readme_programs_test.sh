#!/usr/bin/env bash
# Builds every program of the given Markdown pages against the installed
# package, as the pages tell a reader to, runs it and compares what it
# prints with what the page shows. A program is a fenced block marked cpp
# (or c++, cc, cxx), c, python or csharp; one whose first line is the
# fragment marker below (after // or #) continues the program before it and
# is not built alone, and any other C, C++ or C# block must hold a main
# function. When the next fenced block is marked text, it shows the
# program's standard output and error together; otherwise the program must
# print nothing. In an expected line, <1234> stands for any decimal number,
# as the thread identifier of a trace line; trailing CRs are dropped, since
# a terminal shows none. Every program must exit with status 0.
# With --bindings the Python programs run with the installed package and the
# C# ones are compiled with mcs against the installed assembly and run with
# mono; without it they are skipped, with a message. A folder among the
# pages stands for its *.md files.
#   readme_programs_test.sh [--bindings] BUILD_DIR WORK_DIR PAGE...
set -euo pipefail

bindings=0
if [[ "${1:-}" == --bindings ]]; then
  bindings=1
  shift
fi
if [[ $# -lt 3 ]]; then
  echo "usage: $0 [--bindings] BUILD_DIR WORK_DIR PAGE..." >&2
  exit 2
fi
build_dir=$1
work=$(realpath -m "$2")
shift 2
pages=()
for argument in "$@"; do
  if [[ -d "${argument}" ]]; then
    pages+=("${argument}"/*.md)
  else
    pages+=("${argument}")
  fi
done
for page in "${pages[@]}"; do
  [[ -r "${page}" ]] || { echo "cannot read ${page}" >&2; exit 2; }
done

fragment_marker='A fragment of the program above.'
placeholder='<1234>'

rm -rf "${work}"
mkdir -p "${work}/programs" "${work}/run"
prefix="${work}/prefix"
cmake --install "${build_dir}" --prefix "${prefix}" --strip >/dev/null
export PKG_CONFIG_PATH="${prefix}/lib/pkgconfig"
unset PELLMAR_TRACE PYTHONPATH HALVEX_C_LIBRARY MONO_PATH

# Splits the pages into programs/<n>.<c|cc|py|cs>, with the page and line of
# each in programs/<n>.where and what it prints, when shown, in
# programs/<n>.expected.
awk -v dir="${work}/programs" -v marker="${fragment_marker}" '
  function fail(message) {
    printf "%s line %d: %s\n", FILENAME, FNR, message > "/dev/stderr"
    failed = 1
    exit 1
  }
  function program_kind(kind) { return kind == "cpp" || kind == "c" || kind == "python" || kind == "csharp" }
  FNR == 1 {
    if (in_block) fail("a block that never ends")
    last_kind = ""
    awaiting_output = 0
  }
  /^```/ {
    if (!in_block) {
      in_block = 1
      kind = substr($0, 4)
      if (kind == "c++" || kind == "cc" || kind == "cxx") kind = "cpp"
      if (kind == "py") kind = "python"
      if (kind == "cs" || kind == "c#") kind = "csharp"
      first = 1
      body = ""
      start = FNR
      next
    }
    in_block = 0
    if (program_kind(kind)) {
      if (fragment) {
        if (!program_kind(last_kind))
          fail("a fragment that follows no program")
      } else {
        if (kind == "csharp" && body !~ /static void Main\(/)
          fail("a csharp block with no Main method and no fragment marker")
        if ((kind == "cpp" || kind == "c") && body !~ /(^|\n)int main\(/)
          fail("a " kind " block with no main function and no fragment marker")
        programs++
        extension = kind == "cpp" ? "cc" : kind == "python" ? "py" : kind == "csharp" ? "cs" : "c"
        current = dir "/" programs "." extension
        print FILENAME " line " start > (dir "/" programs ".where")
        close(dir "/" programs ".where")
      }
      printf "%s", body >> current
      close(current)
      awaiting_output = !fragment
    } else if (kind == "text" && awaiting_output) {
      printf "%s", body > (dir "/" programs ".expected")
      close(dir "/" programs ".expected")
      awaiting_output = 0
    } else {
      awaiting_output = 0
    }
    last_kind = kind
    fragment = 0
    next
  }
  in_block {
    if (first && program_kind(kind))
      fragment = ($0 == "// " marker || $0 == "# " marker)
    first = 0
    body = body $0 "\n"
  }
  END {
    if (!failed && in_block) fail("a block that never ends")
  }
' "${pages[@]}"

shopt -s nullglob
sources=("${work}"/programs/*.{cc,c,py,cs})
if ((${#sources[@]} == 0)); then
  echo "${pages[*]}: no program" >&2
  exit 1
fi

# As the pages build their programs: pkg-config, with the prefix's lib/ as
# the run path; the bindings from the prefix. All are built at once, since
# they do not depend on each other.
libdir=$(pkg-config --variable=libdir halvex)
assembly_dir="${prefix}/lib/cli/halvex"
python_dir="${prefix}/lib/python3/dist-packages"
build() {
  local source=$1 binary=${1%.*}
  case "${source}" in
    *.cc) c++ -std=c++17 "${source}" -o "${binary}" \
            $(pkg-config --cflags --libs halvex) -Wl,-rpath,"${libdir}" ;;
    *.c) cc -std=c99 "${source}" -o "${binary}" \
           $(pkg-config --cflags --libs halvex_c) -Wl,-rpath,"${libdir}" ;;
    *.cs) mcs -r:"${assembly_dir}/Halvex.dll" -out:"${binary}.exe" "${source}" ;;
    *.py) ;;
  esac
}
run() {
  local source=$1 binary=${1%.*}
  case "${source}" in
    *.py) PYTHONPATH="${python_dir}" HALVEX_C_LIBRARY="${libdir}/libhalvex_c.so.1" \
            timeout 30 python3 "${source}" ;;
    *.cs) MONO_PATH="${assembly_dir}" timeout 30 mono "${binary}.exe" ;;
    *) timeout 30 "${binary}" ;;
  esac
}
pids=()
skipped=()
for i in "${!sources[@]}"; do
  source=${sources[i]}
  skipped[i]=0
  if ((!bindings)) && [[ "${source}" == *.py || "${source}" == *.cs ]]; then
    skipped[i]=1
    pids[i]=0
    continue
  fi
  build "${source}" >"${source}.build-log" 2>&1 &
  pids[i]=$!
done

# Escapes a line for an extended regular expression, then lets the
# placeholder match a number.
line_pattern() {
  local escaped
  escaped=$(printf '%s' "$1" | sed -e 's/[][\.*^$+?(){}|]/\\&/g')
  printf '^%s$' "${escaped//${placeholder}/<[0-9]+>}"
}

failed=0
ran=0
for i in "${!sources[@]}"; do
  source=${sources[i]}
  binary=${source%.*}
  where=$(cat "${binary}.where")
  if ((skipped[i])); then
    echo "SKIPPED: the program at ${where} needs the bindings, which this build does not test"
    continue
  fi
  if ! wait "${pids[i]}"; then
    failed=$((failed + 1))
    echo "FAILED: the program at ${where} does not build:"
    cat "${source}.build-log"
    continue
  fi
  ran=$((ran + 1))
  status=0
  output=$(cd "${work}/run" && run "${source}" 2>&1) || status=$?
  actual=()
  [[ -n "${output}" ]] && mapfile -t actual <<<"${output}"
  actual=("${actual[@]%$'\r'}")
  expected=()
  [[ -f "${binary}.expected" ]] && mapfile -t expected <"${binary}.expected"
  differs=0
  if [[ ${#actual[@]} -ne ${#expected[@]} ]]; then
    differs=1
  else
    for j in "${!expected[@]}"; do
      if [[ "${expected[j]}" == *"${placeholder}"* ]]; then
        pattern=$(line_pattern "${expected[j]}")
        [[ "${actual[j]}" =~ ${pattern} ]] || differs=1
      elif [[ "${actual[j]}" != "${expected[j]}" ]]; then
        differs=1
      fi
    done
  fi
  if ((status != 0)); then
    failed=$((failed + 1))
    echo "FAILED: the program at ${where} exits with status ${status}:"
    printf '%s\n' "${actual[@]}"
  elif ((differs)); then
    failed=$((failed + 1))
    echo "FAILED: the program at ${where} prints otherwise:"
    diff <(printf '%s\n' "${expected[@]}") <(printf '%s\n' "${actual[@]}") \
      --label page --label actual -u || true
  fi
done
echo "${ran} programs built and run, ${failed} failed"
((failed == 0))
