#ifndef HALVEX_BENCH_ALLOCATION_COUNTER_H_
#define HALVEX_BENCH_ALLOCATION_COUNTER_H_

#include <cstdint>

#include <benchmark/benchmark.h>

namespace halvex::bench {

// Counts heap allocations, through global operator new and through the core
// library's allocator, while it lives. Counting is process-wide and touches
// a shared counter, so it never runs during a timed loop: see
// CountAllocationsPerCall.
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  std::uint64_t Counted() const;
};

// Before a benchmark's timed loop: makes `call()` kCountedCalls times with
// allocations counted and sets the counter "allocs/call". Only the run with
// one thread counts, since other threads would be counted too.
inline constexpr int kCountedCalls = 1000;

template <class Call>
void CountAllocationsPerCall(benchmark::State& state, Call&& call) {
  if (state.threads() != 1) return;
  std::uint64_t counted = 0;
  {
    AllocationCounter counter;
    for (int i = 0; i < kCountedCalls; ++i) call();
    counted = counter.Counted();
  }
  state.counters["allocs/call"] =
      static_cast<double>(counted) / static_cast<double>(kCountedCalls);
}

}  // namespace halvex::bench

#endif  // HALVEX_BENCH_ALLOCATION_COUNTER_H_
