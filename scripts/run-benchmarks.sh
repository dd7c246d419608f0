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

bash scripts/install-deps.sh test

programs=(lifecycle_bench notes_bench localizer_bench media_handlers_bench
  guid_parse_bench c_interface_bench)
cmake --preset release >/dev/null
cmake --build --preset release --target "${programs[@]}" goal_ratios

results="build/release/bench-results/$(date +%Y%m%d-%H%M%S)"
mkdir -p "${results}"
for program in "${programs[@]}"; do
  echo "=== ${program} ==="
  "build/release/bench/${program}" \
    --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
    --benchmark_enable_random_interleaving=true \
    --benchmark_out="${results}/${program}.json" --benchmark_out_format=json \
    "$@"
done

# A filtered run lacks figures that the goals need.
if [[ $# -eq 0 ]]; then
  echo "=== goals (${results}) ==="
  build/release/bench/goal_ratios "${results}"
fi
