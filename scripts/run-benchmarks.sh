#!/usr/bin/env bash
# Builds the release preset's benchmarks and runs every program, nine
# repetitions each, medians and spreads only, then prints the goals' ratios
# of this run. The repetitions of a program's benchmarks run interleaved in
# random order, so that a library function and its baseline see the same
# spells of load on a shared machine. Arguments go to every program (--benchmark_filter=..., say).
# The JSON output stays under build/release/bench-results/<time>/; give
# several such folders to build/release/bench/goal_ratios to see the ratios'
# median and range over runs.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh bench

# Each program, what it measures, and how long it took in a run on 15 cores:
# a program prints nothing until its last repetition ends.
programs=(lifecycle_bench notes_bench localizer_bench media_handlers_bench
  guid_parse_bench c_interface_bench)
declare -A subjects=(
  [lifecycle_bench]="the state report and the predicates"
  [notes_bench]="the note functions and the sharp sign"
  [localizer_bench]="the Localizer lookup"
  [media_handlers_bench]="the two handler translations"
  [guid_parse_bench]="the GUID parse"
  [c_interface_bench]="the C interface's note calls beside the C++ ones"
)
declare -A estimates=(
  [lifecycle_bench]="1 min 30 s"
  [notes_bench]="1 min 50 s"
  [localizer_bench]="1 min 10 s"
  [media_handlers_bench]="1 min 30 s"
  [guid_parse_bench]="1 min 20 s"
  [c_interface_bench]="30 s"
)

# The demo's configuration leaves the benchmarks off in the cache.
cmake --preset release -DHALVEX_BUILD_BENCHMARKS=ON >/dev/null
cmake --build --preset release --target "${programs[@]}" goal_ratios

# The spread of a counter that is 0 in every repetition, as the allocation
# counts are, is 0/0: shown as such rather than as the program's nan.
show_spreads() {
  sed -E '/_cv /s/=-?nan%/=0 in every repetition/g'
}

results="build/release/bench-results/$(date +%Y%m%d-%H%M%S)"
mkdir -p "${results}"
for program in "${programs[@]}"; do
  echo "=== ${program}: ${subjects[${program}]}, about ${estimates[${program}]} ==="
  started=${SECONDS}
  "build/release/bench/${program}" \
    --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
    --benchmark_enable_random_interleaving=true \
    --benchmark_out="${results}/${program}.json" --benchmark_out_format=json \
    "$@" | show_spreads
  elapsed=$((SECONDS - started))
  echo "=== ${program} took $((elapsed / 60)) min $((elapsed % 60)) s ==="
done

# A filtered run lacks figures that the goals need.
if [[ $# -eq 0 ]]; then
  echo "=== goals (${results}) ==="
  build/release/bench/goal_ratios "${results}"
fi
