/*
 * Hands out blocks from malloc, takes them back through free and reports exhaustion as
 * std::bad_alloc. Controls can count the calls or make them fail: their setters store their own
 * value first and then recompute `armed`, the single flag that sends Allocate through
 * ApplyControls.
 */
#include "pellmar/utility/small_block_allocator.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(PELLMAR_WITH_CONTROLS)
#include <pellmar/controls.h>
#endif

namespace pellmar {
namespace {

// Allocate reads only `armed` unless a control is on, so the controls cost
// one relaxed load when unused.
std::atomic<bool> armed{false};
std::atomic<bool> failEvery{false};
std::atomic<bool> counting{false};
std::atomic<std::uint64_t> failCountdown{0};
std::atomic<std::uint64_t> counted{0};

#if defined(PELLMAR_WITH_CONTROLS)
void UpdateArmed() {
  armed.store(failEvery.load() || counting.load() || failCountdown.load() != 0);
}
#endif

void ApplyControls() {
  // Counted before either failure can throw, so refused calls are in the total too.
  if (counting.load(std::memory_order_relaxed)) {
    counted.fetch_add(1, std::memory_order_relaxed);
  }
  if (failEvery.load(std::memory_order_relaxed)) throw std::bad_alloc();
  std::uint64_t remaining = failCountdown.load();
  while (remaining != 0) {
    // The exchange gives concurrent calls different steps of the countdown: from 3, two calls pass
    // and the third takes 1 to 0 and throws.
    if (failCountdown.compare_exchange_weak(remaining, remaining - 1)) {
      if (remaining == 1) throw std::bad_alloc();
      return;
    }
  }
}

}  // namespace

namespace utility {

void* SmallBlockAllocator::Allocate(std::size_t bytes) {
  if (armed.load(std::memory_order_relaxed)) ApplyControls();
  // malloc may answer a request for 0 bytes with null, which would pass for exhaustion below.
  void* block = std::malloc(bytes == 0 ? 1 : bytes);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void SmallBlockAllocator::Dispose(void* block, std::size_t) noexcept {
  std::free(block);
}

}  // namespace utility

#if defined(PELLMAR_WITH_CONTROLS)
namespace controls {

void FailNthAllocation(std::uint64_t n) {
  failCountdown.store(n);
  UpdateArmed();
}

void FailEveryAllocation(bool on) {
  failEvery.store(on);
  UpdateArmed();
}

void CountAllocations(bool on) {
  counted.store(0);
  counting.store(on);
  UpdateArmed();
}

std::uint64_t CountedAllocations() { return counted.load(); }

}  // namespace controls
#endif
}  // namespace pellmar
