/*
 * Replaces the global operator new and delete with malloc and free, and adds to a shared count
 * while an AllocationCounter lives. Its constructor zeroes that count before it switches on
 * counting here and in the core library; its destructor switches both off.
 */
#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <pellmar/controls.h>

namespace {

// Timed loops only read `counting`, which stays in every core's cache.
std::atomic<bool> counting{false};
std::atomic<std::uint64_t> operatorNewCalls{0};

}  // namespace

void* operator new(std::size_t bytes) {
  if (counting.load(std::memory_order_relaxed)) {
    operatorNewCalls.fetch_add(1, std::memory_order_relaxed);
  }
  // malloc may answer a request of zero bytes with null, which would read as a failure here, so
  // one byte is asked for.
  if (void* block = std::malloc(bytes == 0 ? 1 : bytes)) return block;
  throw std::bad_alloc();
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace halvex::bench {

AllocationCounter::AllocationCounter() {
  operatorNewCalls.store(0);
  counting.store(true);
  pellmar::controls::CountAllocations(true);
}

AllocationCounter::~AllocationCounter() {
  pellmar::controls::CountAllocations(false);
  counting.store(false);
}

std::uint64_t AllocationCounter::Counted() const {
  return operatorNewCalls.load() + pellmar::controls::CountedAllocations();
}

}  // namespace halvex::bench
