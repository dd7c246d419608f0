// Runs with PELLMAR_TRACE set by the test's environment, blanks included.

#include <climits>
#include <string>

#include <gtest/gtest.h>

#include <pellmar/trace/trace.h>

namespace {

// The first call has to fall inside the capture, since it is the one that reads the environment.
// "Other" has no setting of its own: level 2 passes through the default alone, and fails once
// inheritDefault is false.
TEST(TraceEnvironmentTest, SettingsComeFromTheEnvironmentOnFirstUse) {
  testing::internal::CaptureStderr();
  EXPECT_TRUE(pellmar::trace::TraceEnabled("AppStateChanged", 5, true));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "")
      << "a valid value is not reported";
  EXPECT_FALSE(pellmar::trace::TraceEnabled("AppStateChanged", 6, true));
  EXPECT_TRUE(pellmar::trace::TraceEnabled("Other", 2, true));
  EXPECT_FALSE(pellmar::trace::TraceEnabled("Other", 2, false));
  EXPECT_TRUE(pellmar::trace::TraceEnabled("Deep", INT_MAX, false));
}

}  // namespace
