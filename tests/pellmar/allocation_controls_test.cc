/*
 * Drives the failure and counting controls through real allocations and watches for
 * std::bad_alloc. The settings outlast the test that makes them, so the fixture resets them after
 * each one.
 */
#include <new>

#include <gtest/gtest.h>

#include <pellmar/controls.h>
#include <pellmar/utility/u16string.h>

namespace {

using pellmar::utility::SmallBlockAllocator;
namespace controls = pellmar::controls;

class AllocationControlsTest : public ::testing::Test {
 protected:
  void TearDown() override { controls::ResetControls(); }

  // Whether an allocation made now succeeds.
  static bool AllocationSucceeds() {
    try {
      // Given back at once, with the size it was requested with, so a successful probe holds no
      // storage.
      SmallBlockAllocator::Dispose(SmallBlockAllocator::Allocate(16), 16);
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
};

TEST_F(AllocationControlsTest, OnlyTheNthAllocationFails) {
  controls::FailNthAllocation(3);
  EXPECT_TRUE(AllocationSucceeds());
  EXPECT_TRUE(AllocationSucceeds());
  // The third probe since the call fails; the fourth shows that the setting is spent.
  EXPECT_FALSE(AllocationSucceeds());
  EXPECT_TRUE(AllocationSucceeds());
}

TEST_F(AllocationControlsTest, ZeroCancelsAPendingFailure) {
  controls::FailNthAllocation(1);
  controls::FailNthAllocation(0);
  EXPECT_TRUE(AllocationSucceeds());
}

TEST_F(AllocationControlsTest, EveryAllocationFailsWhileOn) {
  controls::FailEveryAllocation(true);
  EXPECT_FALSE(AllocationSucceeds());
  EXPECT_FALSE(AllocationSucceeds());
  // Needs a text too long for inline storage, which would allocate nothing and so not throw.
  EXPECT_THROW(pellmar::utility::AsciiToUTF16("a long text, not inline", 23),
               std::bad_alloc);
  controls::FailEveryAllocation(false);
  EXPECT_TRUE(AllocationSucceeds());
}

TEST_F(AllocationControlsTest, CountsAllocationsFromZero) {
  controls::CountAllocations(true);
  EXPECT_EQ(controls::CountedAllocations(), 0u);
  AllocationSucceeds();
  AllocationSucceeds();
  EXPECT_EQ(controls::CountedAllocations(), 2u);
  // Turning counting on again restarts it, here from 2.
  controls::CountAllocations(true);
  EXPECT_EQ(controls::CountedAllocations(), 0u);
}

TEST_F(AllocationControlsTest, ZeroByteRequestsGiveDistinctStorage) {
  // Both blocks must be live at once: storage already given back could be handed out again.
  void* first = SmallBlockAllocator::Allocate(0);
  void* second = SmallBlockAllocator::Allocate(0);
  EXPECT_NE(first, second);
  SmallBlockAllocator::Dispose(first, 0);
  SmallBlockAllocator::Dispose(second, 0);
}

}  // namespace
