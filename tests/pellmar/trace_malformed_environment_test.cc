// Runs with a malformed PELLMAR_TRACE set by the test's environment.

#include <string>

#include <gtest/gtest.h>

#include <pellmar/standin/trace_settings.h>

namespace {

TEST(TraceMalformedEnvironmentTest, IsNamedOnceOnStandardErrorAndIgnored) {
  // Both calls run inside one capture, so the exact match below fails if the second call reports
  // again.
  testing::internal::CaptureStderr();
  const bool first = pellmar::trace::TraceEnabled("AppStateChanged", 0, true);
  const bool second = pellmar::trace::TraceEnabled("Other", 0, true);
  const std::string written = testing::internal::GetCapturedStderr();

  EXPECT_FALSE(first) << "the valid item before the fault is ignored too";
  EXPECT_FALSE(second);
  EXPECT_EQ(written,
            "pellmar: PELLMAR_TRACE is malformed and was ignored: "
            "\"AppStateChanged:5,bogus\\x09item\"\n");

  // Ignoring the environment does not turn tracing off for good: a valid list given later takes
  // effect. The tab in the bad value is shown as \x09.
  ASSERT_TRUE(pellmar::trace::ParseTraceSettings("AppStateChanged:5"));
  EXPECT_TRUE(pellmar::trace::TraceEnabled("AppStateChanged", 5, true));
}

}  // namespace
