#ifndef HALVEX_BENCH_SCALING_BASELINES_H_
#define HALVEX_BENCH_SCALING_BASELINES_H_

// What this machine itself scales to, run beside the library in each
// benchmark program: a loop of register arithmetic, which touches no memory,
// and a malloc/free loop, which touches only the allocator's per-thread
// caches. A function's 8-to-1 throughput ratio means something only next to
// theirs from the same run.

#include <benchmark/benchmark.h>

namespace halvex::bench {

void BM_ArithmeticLoop(benchmark::State& state);
void BM_MallocFreeLoop(benchmark::State& state);

// 1 and 8 threads, throughput over wall-clock time.
void OneAndEightThreads(benchmark::internal::Benchmark* benchmark);

}  // namespace halvex::bench

// Registers both loops at 1 and 8 threads in the program that expands it.
#define HALVEX_BENCHMARK_SCALING_BASELINES()        \
  BENCHMARK(::halvex::bench::BM_ArithmeticLoop)     \
      ->Name("BM_ArithmeticLoop")                   \
      ->Apply(::halvex::bench::OneAndEightThreads); \
  BENCHMARK(::halvex::bench::BM_MallocFreeLoop)     \
      ->Name("BM_MallocFreeLoop")                   \
      ->Apply(::halvex::bench::OneAndEightThreads)

#endif  // HALVEX_BENCH_SCALING_BASELINES_H_
