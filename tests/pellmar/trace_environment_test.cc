// Runs with PELLMAR_TRACE set by the test's environment.

#include <gtest/gtest.h>

#include <pellmar/trace/trace.h>

namespace {

TEST(TraceEnvironmentTest, SettingsComeFromTheEnvironmentAtStart) {
  EXPECT_TRUE(pellmar::trace::TraceEnabled("AppStateChanged", 5, true));
  EXPECT_FALSE(pellmar::trace::TraceEnabled("AppStateChanged", 6, true));
  EXPECT_TRUE(pellmar::trace::TraceEnabled("Other", 2, true));
  EXPECT_FALSE(pellmar::trace::TraceEnabled("Other", 2, false));
}

}  // namespace
