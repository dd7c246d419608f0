#!/usr/bin/env bash
# Builds every program of a Markdown file against the installed package, as
# the file tells a reader to, runs it and compares what it prints with what
# the file shows. A program is a fenced block marked cpp (or c++, cc, cxx)
# or c; one whose first line is the fragment marker below continues the
# program before it and is not built alone, and any other block must hold a
# main function. When the next fenced block is marked text, it shows the
# program's standard output and error together; otherwise the program must
# print nothing. In an
# expected line, <1234> stands for any decimal number, as the thread
# identifier of a trace line; trailing CRs are dropped, since a terminal
# shows none. Every program must exit with status 0.
#   readme_programs_test.sh README BUILD_DIR WORK_DIR
set -euo pipefail

if [[ $# -ne 3 ]]; then
  echo "usage: $0 README BUILD_DIR WORK_DIR" >&2
  exit 2
fi
readme=$1
build_dir=$2
work=$(realpath -m "$3")
[[ -r "${readme}" ]] || { echo "cannot read ${readme}" >&2; exit 2; }

fragment_marker='// A fragment of the program above.'
placeholder='<1234>'

rm -rf "${work}"
mkdir -p "${work}/programs" "${work}/run"
prefix="${work}/prefix"
cmake --install "${build_dir}" --prefix "${prefix}" --strip >/dev/null
export PKG_CONFIG_PATH="${prefix}/lib/pkgconfig"
unset PELLMAR_TRACE

# Splits the README into programs/<n>.<c|cc>, with the README line of each in
# programs/<n>.line and what it prints, when shown, in programs/<n>.expected.
awk -v dir="${work}/programs" -v marker="${fragment_marker}" '
  function fail(message) {
    printf "README line %d: %s\n", NR, message > "/dev/stderr"
    failed = 1
    exit 1
  }
  /^```/ {
    if (!in_block) {
      in_block = 1
      kind = substr($0, 4)
      if (kind == "c++" || kind == "cc" || kind == "cxx") kind = "cpp"
      first = 1
      body = ""
      start = NR
      next
    }
    in_block = 0
    if (kind == "cpp" || kind == "c") {
      if (fragment) {
        if (last_kind != "cpp" && last_kind != "c")
          fail("a fragment that follows no program")
      } else {
        if (body !~ /(^|\n)int main\(/)
          fail("a " kind " block with no main function and no fragment marker")
        programs++
        extension = kind == "c" ? "c" : "cc"
        printf "%s", body > (dir "/" programs "." extension)
        print start > (dir "/" programs ".line")
        close(dir "/" programs "." extension)
        close(dir "/" programs ".line")
      }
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
    if (first && (kind == "cpp" || kind == "c")) fragment = ($0 == marker)
    first = 0
    body = body $0 "\n"
  }
  END {
    if (!failed && in_block) fail("a block that never ends")
  }
' "${readme}"

shopt -s nullglob
sources=("${work}"/programs/*.cc "${work}"/programs/*.c)
if ((${#sources[@]} == 0)); then
  echo "${readme} holds no program" >&2
  exit 1
fi

# As the README builds its programs: pkg-config, with the prefix's lib/ as
# the run path. All are built at once, since they do not depend on each other.
libdir=$(pkg-config --variable=libdir halvex)
build() {
  local source=$1 binary=${1%.*}
  case "${source}" in
    *.cc) c++ -std=c++17 "${source}" -o "${binary}" \
            $(pkg-config --cflags --libs halvex) -Wl,-rpath,"${libdir}" ;;
    *.c) cc -std=c99 "${source}" -o "${binary}" \
           $(pkg-config --cflags --libs halvex_c) -Wl,-rpath,"${libdir}" ;;
  esac
}
pids=()
for source in "${sources[@]}"; do
  build "${source}" >"${source}.build-log" 2>&1 &
  pids+=($!)
done

# Escapes a line for an extended regular expression, then lets the
# placeholder match a number.
line_pattern() {
  local escaped
  escaped=$(printf '%s' "$1" | sed -e 's/[][\.*^$+?(){}|]/\\&/g')
  printf '^%s$' "${escaped//${placeholder}/<[0-9]+>}"
}

failed=0
for i in "${!sources[@]}"; do
  source=${sources[i]}
  binary=${source%.*}
  where="README line $(cat "${binary}.line")"
  if ! wait "${pids[i]}"; then
    failed=$((failed + 1))
    echo "FAILED: the program at ${where} does not build:"
    cat "${source}.build-log"
    continue
  fi
  status=0
  output=$(cd "${work}/run" && timeout 30 "${binary}" 2>&1) || status=$?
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
    echo "FAILED: the program at ${where} exits with status ${status}"
  elif ((differs)); then
    failed=$((failed + 1))
    echo "FAILED: the program at ${where} prints otherwise:"
    diff <(printf '%s\n' "${expected[@]}") <(printf '%s\n' "${actual[@]}") \
      --label README --label actual -u || true
  fi
done
echo "${#sources[@]} programs built and run, ${failed} failed"
((failed == 0))
