#ifndef HALVEX_SRC_MEDIA_HANDLERS_CACHE_LINE_ALLOCATOR_H_
#define HALVEX_SRC_MEDIA_HANDLERS_CACHE_LINE_ALLOCATOR_H_

// A standard-library allocator whose blocks occupy cache lines of their own,
// drawn from the core library's allocator. Data that many threads read, such
// as the nodes of the handler maps, then never shares a line with a
// neighbouring heap block that some thread keeps writing.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>

#include "platform/core_services.h"

namespace halvex::media_handlers {

// Two lines of 64 bytes: some processors fetch lines in adjacent pairs.
inline constexpr std::size_t kIsolatedSpan = 128;

// Storage for `bytes` bytes that starts and ends on kIsolatedSpan
// boundaries. Throws std::bad_alloc like the core library's allocator.
inline void* AllocateIsolated(std::size_t bytes) {
  constexpr std::size_t kMostBytes =
      std::numeric_limits<std::size_t>::max() - 2 * kIsolatedSpan;
  if (bytes > kMostBytes) throw std::bad_alloc();
  const std::size_t span = (bytes + kIsolatedSpan - 1) & ~(kIsolatedSpan - 1);
  void* const raw =
      platform::SmallBlockAllocator::Allocate(span + kIsolatedSpan);
  // The raw block's address sits just below the aligned start, inside the
  // raw block, for the release. The raw block is aligned at least to a
  // pointer, so the start lies at most kIsolatedSpan bytes into it.
  static_assert(alignof(std::max_align_t) % sizeof(void*) == 0);
  const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(raw) +
                                sizeof(void*) + kIsolatedSpan - 1) &
                               ~std::uintptr_t{kIsolatedSpan - 1};
  void** const header = reinterpret_cast<void**>(start) - 1;
  *header = raw;
  return reinterpret_cast<void*>(start);
}

inline void DisposeIsolated(void* block, std::size_t bytes) noexcept {
  const std::size_t span = (bytes + kIsolatedSpan - 1) & ~(kIsolatedSpan - 1);
  void* const raw = *(static_cast<void**>(block) - 1);
  platform::SmallBlockAllocator::Dispose(raw, span + kIsolatedSpan);
}

template <class T>
class CacheLineAllocator {
 public:
  using value_type = T;

  CacheLineAllocator() noexcept = default;
  template <class U>
  CacheLineAllocator(const CacheLineAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) {
      throw std::bad_array_new_length();
    }
    return static_cast<T*>(AllocateIsolated(count * sizeof(T)));
  }

  void deallocate(T* block, std::size_t count) noexcept {
    DisposeIsolated(block, count * sizeof(T));
  }

  template <class U>
  friend bool operator==(const CacheLineAllocator&,
                         const CacheLineAllocator<U>&) noexcept {
    return true;
  }
  template <class U>
  friend bool operator!=(const CacheLineAllocator&,
                         const CacheLineAllocator<U>&) noexcept {
    return false;
  }
};

}  // namespace halvex::media_handlers

#endif  // HALVEX_SRC_MEDIA_HANDLERS_CACHE_LINE_ALLOCATOR_H_
