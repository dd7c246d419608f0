/*
 * Each loop keeps its working state in locals, so its threads share nothing written here, and
 * counts one item per pass of the state loop, however many steps that pass takes.
 */
#include "scaling_baselines.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace halvex::bench {

void BM_ArithmeticLoop(benchmark::State& state) {
  // The thread index gives each thread its own nonzero start; from zero these shifts would yield
  // zero for ever.
  std::uint64_t value =
      0x9E3779B97F4A7C15u + static_cast<std::uint64_t>(state.thread_index());
  for (auto _ : state) {
    for (int step = 0; step < 16; ++step) {
      value ^= value << 13;
      value ^= value >> 7;
      value ^= value << 17;
    }
    benchmark::DoNotOptimize(value);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_MallocFreeLoop(benchmark::State& state) {
  // The size of a short string's block, which the library's calls allocate.
  constexpr std::size_t kBytes = 48;
  for (auto _ : state) {
    void* block = std::malloc(kBytes);
    // Letting the pointer escape keeps the compiler from removing the malloc and free as a pair.
    benchmark::DoNotOptimize(block);
    std::free(block);
  }
  state.SetItemsProcessed(state.iterations());
}

void OneAndEightThreads(benchmark::internal::Benchmark* benchmark) {
  benchmark->Threads(1)->Threads(8)->UseRealTime();
}

}  // namespace halvex::bench
