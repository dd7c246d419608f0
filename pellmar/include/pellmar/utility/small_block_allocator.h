#ifndef PELLMAR_UTILITY_SMALL_BLOCK_ALLOCATOR_H_
#define PELLMAR_UTILITY_SMALL_BLOCK_ALLOCATOR_H_

// The core library's allocator for small blocks, and the standard-library
// allocator that draws on it. Safe to use from any thread.

#include <cstddef>
#include <limits>
#include <new>

#include <pellmar/export.h>

namespace pellmar::utility {

class PELLMAR_API SmallBlockAllocator {
 public:
  // Storage for `bytes` bytes, suitably aligned for any fundamental type.
  // Throws std::bad_alloc when no storage can be had.
  static void* Allocate(std::size_t bytes);

  // Releases storage from Allocate; `bytes` is the count it was asked for.
  static void Dispose(void* block, std::size_t bytes) noexcept;
};

template <class T>
class STLAllocator {
 public:
  using value_type = T;

  STLAllocator() noexcept = default;
  template <class U>
  STLAllocator(const STLAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) {
      throw std::bad_array_new_length();
    }
    return static_cast<T*>(SmallBlockAllocator::Allocate(count * sizeof(T)));
  }

  void deallocate(T* block, std::size_t count) noexcept {
    SmallBlockAllocator::Dispose(block, count * sizeof(T));
  }

  template <class U>
  friend bool operator==(const STLAllocator&, const STLAllocator<U>&) noexcept {
    return true;
  }
  template <class U>
  friend bool operator!=(const STLAllocator&, const STLAllocator<U>&) noexcept {
    return false;
  }
};

}  // namespace pellmar::utility

#endif  // PELLMAR_UTILITY_SMALL_BLOCK_ALLOCATOR_H_
