# Runs the stages of a script and ends it with a summary of each: what ran,
# whether it passed, the tests or fuzz runs counted in its output, and how
# long it took. Sourced by a script that runs under `set -euo pipefail`:
#
#   source scripts/lib/stage-summary.sh
#   stage release cmake --workflow --preset release --fresh
#
# A failing stage still fails the script, with its own status; the summary
# then lists the stages up to it. The counts come from CTest's
# "N% tests passed, F tests failed out of T" lines and libFuzzer's
# "Done N runs" lines.

stage_log_dir=$(mktemp -d)
stage_names=()
stage_results=()
stage_counts=()
stage_seconds=()

# stage_count LOG STATUS: the counts in a stage's output, or "-" when it
# shows none. A fuzz target that ends with status 0 found nothing.
stage_count() {
  awk -v status="$2" '
    /^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+/ {
      ctest_runs++; failed += $4; total += $NF
    }
    /^Done [0-9]+ runs in / { fuzz_targets++; fuzz_runs += $2 }
    END {
      text = ""
      if (ctest_runs) {
        text = sprintf("%d tests passed, %d failed out of %d",
                       total - failed, failed, total)
      }
      if (fuzz_targets) {
        if (text != "") text = text "; "
        text = text sprintf("%d targets, %.0f runs", fuzz_targets, fuzz_runs)
        if (status == 0) text = text ", no finding"
      }
      print text == "" ? "-" : text
    }' "$1"
}

# stage NAME COMMAND...: runs COMMAND (a function too) under `set -e`, its
# output shown and kept for the summary, and answers its status.
stage() {
  local name=$1
  shift
  local log
  log="${stage_log_dir}/${#stage_names[@]}.log"
  local start=${SECONDS}
  echo "=== ${name} ==="
  # Outside `set -e` here, so that the subshell's own `set -e` holds for
  # every command of a function stage.
  set +e
  (set -e; "$@") 2>&1 | tee "${log}"
  local statuses=("${PIPESTATUS[@]}")
  set -e
  local status=${statuses[0]}
  if [[ ${statuses[1]} -ne 0 ]]; then
    echo "stage ${name}: could not keep its output in ${log}" >&2
    [[ ${status} -ne 0 ]] || status=${statuses[1]}
  fi
  local count
  count=$(stage_count "${log}" "${status}") || count="?"
  stage_names+=("${name}")
  stage_seconds+=($((SECONDS - start)))
  stage_counts+=("${count}")
  if [[ ${status} -eq 0 ]]; then
    stage_results+=(passed)
  else
    stage_results+=("FAILED (${status})")
  fi
  return "${status}"
}

print_stage_summary() {
  [[ ${#stage_names[@]} -gt 0 ]] || return 0
  echo
  echo "=== summary ==="
  local i
  for i in "${!stage_names[@]}"; do
    printf '%-18s %-12s %6s  %s\n' "${stage_names[i]}" "${stage_results[i]}" \
      "$((stage_seconds[i] / 60))m$(printf '%02d' $((stage_seconds[i] % 60)))s" \
      "${stage_counts[i]}"
  done
  printf '%-18s %-12s %6s\n' total "" \
    "$((SECONDS / 60))m$(printf '%02d' $((SECONDS % 60)))s"
}

finish_stages() {
  local status=$?
  print_stage_summary
  rm -rf "${stage_log_dir}"
  return "${status}"
}
trap finish_stages EXIT
