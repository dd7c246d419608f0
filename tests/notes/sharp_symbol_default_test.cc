// In a process of its own, so that no other test has set the reported
// system version first.

#include <gtest/gtest.h>

#include <halvex/utility.h>

namespace {

// Outside Windows the stand-in reports a current system, which shows the
// sharp sign; on Windows every supported system does.
TEST(SharpSymbolDefaultTest, ACurrentSystemShowsTheSharpSign) {
  EXPECT_TRUE(halvex::utility::SupportsSharpSymbol());
  EXPECT_FALSE(halvex::utility::SupportsFlatSymbol());
}

}  // namespace
