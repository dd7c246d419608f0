#ifndef PELLMAR_UTILITY_SMALL_BLOCK_ALLOCATOR_H_
#define PELLMAR_UTILITY_SMALL_BLOCK_ALLOCATOR_H_

// No more than the core library promises: the two functions of the
// allocator, and a standard-library allocator over them.

#include <cstddef>

namespace pellmar::utility {

class SmallBlockAllocator {
 public:
  static void* Allocate(std::size_t bytes);
  static void Dispose(void* block, std::size_t bytes);
};

template <class T>
class STLAllocator {
 public:
  using value_type = T;

  STLAllocator() noexcept;
  template <class U>
  STLAllocator(const STLAllocator<U>&) noexcept;

  T* allocate(std::size_t count);
  void deallocate(T* block, std::size_t count) noexcept;

  template <class U>
  friend bool operator==(const STLAllocator&, const STLAllocator<U>&) noexcept;
  template <class U>
  friend bool operator!=(const STLAllocator&, const STLAllocator<U>&) noexcept;
};

}  // namespace pellmar::utility

#endif  // PELLMAR_UTILITY_SMALL_BLOCK_ALLOCATOR_H_
