#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <pellmar/controls.h>

namespace {

std::atomic<std::uint64_t> operatorNewCalls{0};

}  // namespace

void* operator new(std::size_t bytes) {
  operatorNewCalls.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(bytes == 0 ? 1 : bytes)) return block;
  throw std::bad_alloc();
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace halvex::bench {

AllocationCounter::AllocationCounter()
    : operatorNewAtStart_(operatorNewCalls.load()) {
  pellmar::controls::CountAllocations(true);
}

AllocationCounter::~AllocationCounter() {
  pellmar::controls::CountAllocations(false);
}

void AllocationCounter::Report(benchmark::State& state) const {
  const auto total = operatorNewCalls.load() - operatorNewAtStart_ +
                     pellmar::controls::CountedAllocations();
  state.counters["allocs/iter"] = benchmark::Counter(
      static_cast<double>(total), benchmark::Counter::kAvgIterations);
}

}  // namespace halvex::bench
