#ifndef HALVEX_BENCH_ALLOCATION_COUNTER_H_
#define HALVEX_BENCH_ALLOCATION_COUNTER_H_

#include <cstdint>

#include <benchmark/benchmark.h>

namespace halvex::bench {

// Counts heap allocations, through global operator new and through the core
// library's allocator, while it lives; one benchmark thread at a time.
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();

  // Sets the "allocs/iter" counter of `state` from what was counted.
  void Report(benchmark::State& state) const;

 private:
  std::uint64_t operatorNewAtStart_;
};

}  // namespace halvex::bench

#endif  // HALVEX_BENCH_ALLOCATION_COUNTER_H_
