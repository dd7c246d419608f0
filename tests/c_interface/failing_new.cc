/*
 * Replaces the global operator new and delete with malloc and free, and lets a countdown shared by
 * all threads pick one allocation to fail.
 */
#include "failing_new.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::uint64_t> countdown{0};

void* Allocate(std::size_t size) {
  std::uint64_t remaining = countdown.load();
  // A failed exchange reloads `remaining`, so threads racing here each take a different number; at
  // 0 nothing is counted.
  while (remaining != 0 &&
         !countdown.compare_exchange_weak(remaining, remaining - 1)) {
  }
  // `remaining` is the value before the decrement: after n = 3 the calls see 3, 2 and 1, and the
  // third throws.
  if (remaining == 1) throw std::bad_alloc();
  // malloc(0) may return null, which would pass for exhausted memory.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

extern "C" void failing_new_fail_nth(std::uint64_t n) { countdown.store(n); }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
