/*
 * Checks that blocks from AllocateIsolated start on a kIsolatedSpan boundary and can be written to
 * the end of their last span, that map nodes drawn through CacheLineAllocator share no span, and
 * that requests which cannot be served end in exceptions. The fixture resets the core library's
 * controls after each test.
 */
#include "media_handlers/cache_line_allocator.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <new>
#include <set>

#include <gtest/gtest.h>

#include <pellmar/controls.h>

namespace {

namespace hm = halvex::media_handlers;

std::uintptr_t Address(const void* pointer) {
  return reinterpret_cast<std::uintptr_t>(pointer);
}

class CacheLineAllocatorTest : public ::testing::Test {
 protected:
  void TearDown() override { pellmar::controls::ResetControls(); }
};

// Under AddressSanitizer, filling the whole rounded span also proves that it
// lies inside the block drawn from the core library.
TEST_F(CacheLineAllocatorTest, BlocksStartAndEndOnSpanBoundaries) {
  for (const std::size_t bytes : {1u, 8u, 80u, 127u, 128u, 129u, 1000u}) {
    void* const block = hm::AllocateIsolated(bytes);
    EXPECT_EQ(Address(block) % hm::kIsolatedSpan, 0u) << bytes << " bytes";
    // Rounds up to whole spans: if a span were 128 bytes, 129 would give 256 and 128 would stay
    // 128.
    const std::size_t span =
        (bytes + hm::kIsolatedSpan - 1) / hm::kIsolatedSpan * hm::kIsolatedSpan;
    std::memset(block, 0xA5, span);
    hm::DisposeIsolated(block, bytes);
  }
}

TEST_F(CacheLineAllocatorTest, NoTwoMapNodesShareASpan) {
  std::map<int, int, std::less<int>,
           hm::CacheLineAllocator<std::pair<const int, int>>>
      map;
  std::set<std::uintptr_t> spans;
  for (int key = 0; key < 13; ++key) {
    const auto [entry, inserted] = map.emplace(key, key);
    ASSERT_TRUE(inserted);
    // Two entries in one span would give the same quotient, leaving the set smaller than the map.
    spans.insert(Address(&*entry) / hm::kIsolatedSpan);
  }
  EXPECT_EQ(spans.size(), map.size());
}

TEST_F(CacheLineAllocatorTest, FailuresOfTheCoreAllocatorReachTheCaller) {
  pellmar::controls::FailNthAllocation(1);
  EXPECT_THROW(hm::AllocateIsolated(16), std::bad_alloc);

  hm::CacheLineAllocator<std::uint64_t> allocator;
  // Rounded up as in the first test, this size would wrap around to 0 bytes.
  EXPECT_THROW(hm::AllocateIsolated(std::numeric_limits<std::size_t>::max()),
               std::bad_alloc);
  // A quarter of the maximum times 8 bytes per element no longer fits size_t.
  EXPECT_THROW(allocator.allocate(std::numeric_limits<std::size_t>::max() / 4),
               std::bad_array_new_length);
}

}  // namespace
