#!/usr/bin/env bash
# Builds the release preset's benchmarks and runs every program, nine
# repetitions each, medians and spreads only, then prints the goals' ratios
# of this run. The repetitions of a program's benchmarks run interleaved in
# random order, so that a library function and its baseline see the same
# spells of load on a shared machine. Arguments go to every C++ program (--benchmark_filter=..., say).
# Then the bindings' benchmarks run, each binding beside its floor (a bare
# foreign call of the same C signature), in alternating bursts within one
# process.
# The JSON output stays under build/release/bench-results/<time>/; give
# several such folders to build/release/bench/goal_ratios to see the ratios'
# median and range over runs. HALVEX_BENCH_BUILD names another build folder
# of the release preset.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${HALVEX_BENCH_BUILD:-build/release}"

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
  [c_interface_bench]="the C interface's calls beside the C++ ones"
  [python_bench]="the Python binding beside bare ctypes calls, its batch call beside numpy"
  [dotnet_bench]="the .NET binding beside bare P/Invoke calls"
)
declare -A estimates=(
  [lifecycle_bench]="1 min 30 s"
  [notes_bench]="1 min 50 s"
  [localizer_bench]="1 min 10 s"
  [media_handlers_bench]="1 min 30 s"
  [guid_parse_bench]="1 min 20 s"
  [c_interface_bench]="2 min 50 s"
  [python_bench]="20 s"
  [dotnet_bench]="6 s"
)
# The bindings' programs run a binding's calls and their floor's in
# alternating bursts, and print their own table: medians and ranges over
# nine repeats, with the goals.
bindings_programs=(python_bench dotnet_bench)

# The demo's configuration leaves the benchmarks off in the cache.
cmake --preset release -B "${build}" -DHALVEX_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "${build}" --target "${programs[@]}" goal_ratios \
  halvex_bench_floor dotnet_bench_program

# The spread of a counter that is 0 in every repetition, as the allocation
# counts are, is 0/0: shown as such rather than as the program's nan.
show_spreads() {
  sed -E '/_cv /s/=-?nan%/=0 in every repetition/g'
}

results="${build}/bench-results/$(date +%Y%m%d-%H%M%S)"
mkdir -p "${results}"
for program in "${programs[@]}"; do
  echo "=== ${program}: ${subjects[${program}]}, about ${estimates[${program}]} ==="
  started=${SECONDS}
  "${build}/bench/${program}" \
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
  "${build}/bench/goal_ratios" "${results}"
fi

for program in "${bindings_programs[@]}"; do
  echo "=== ${program}: ${subjects[${program}]}, about ${estimates[${program}]} ==="
  started=${SECONDS}
  "${build}/bench/bindings/${program}" --json "${results}/${program}.json"
  elapsed=$((SECONDS - started))
  echo "=== ${program} took $((elapsed / 60)) min $((elapsed % 60)) s ==="
done
