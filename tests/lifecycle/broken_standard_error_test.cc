/*
 * Checks that a report still runs its slots when standard error refuses the trace line. Tracing is
 * turned on with the default sink, and one slot counts its calls. Each way of refusing is then put
 * in place for one report, which must neither throw nor skip the slot.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <halvex/testing/standard_error.h>
#include <halvex/utility.h>
#include <pellmar/controls.h>
#include <pellmar/standin/trace_settings.h>

namespace {

namespace hu = halvex::utility;
using halvex::testing::kRefusingStandardErrors;
using halvex::testing::StandardError;
using halvex::testing::StandardErrorRedirect;

// A report traces its line to the default sink before the slots run: a
// standard error that refuses the line must not keep them from running.
TEST(BrokenStandardErrorTest, AReportRunsItsSlotsWhenTheTraceLineIsRefused) {
  pellmar::controls::ResetControls();
  // A null sink selects the default one, which writes to standard error.
  pellmar::trace::SetTraceSink(nullptr, nullptr);
  pellmar::trace::SetTraceLevel("AppStateChanged", 5);
  int slotsRun = 0;
  const boost::signals2::scoped_connection connection =
      hu::GetAppStateSignal().connect([&](hu::AppState) { ++slotsRun; });
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     "halvex_broken_standard_error_test.txt";
  int reports = 0;
  for (const StandardError refusal : kRefusingStandardErrors) {
    SCOPED_TRACE(static_cast<int>(refusal));
    { std::ofstream(path, std::ios::binary) << "read only\n"; }
    // The stream in the braces above is already closed, so the file exists with its text before
    // the redirect gets the path.
    StandardErrorRedirect redirect(refusal, path);
    ASSERT_TRUE(redirect.Ready());
    EXPECT_NO_THROW(hu::NotifyAppStateChanged(hu::kAppState_Running));
    // The count runs on over the passes: 1 after the first refusal, 2 after the second, so a
    // skipped slot shows at once.
    EXPECT_EQ(slotsRun, ++reports);
  }
  pellmar::trace::ClearTraceSettings();
  std::filesystem::remove(path);
}

}  // namespace
