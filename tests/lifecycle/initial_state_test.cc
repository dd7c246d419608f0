// Needs a process of its own: it sees the state and the trace cache as the
// library has them at load.

#include <gtest/gtest.h>

#include <halvex/utility.h>
#include <pellmar/controls.h>
#include <pellmar/standin/trace_settings.h>

namespace {

namespace hu = halvex::utility;

// Counts into the int that the context points to. That int is a local of the test, which therefore
// removes the sink before it ends.
void CountLine(const char*, void* context) { ++*static_cast<int*>(context); }

// These predicates are read before the first report of the process, so nothing may report ahead of
// them.
TEST(InitialStateTest, FalseBeforeAnyReportAndCountOfMinusOneNeverAsks) {
  EXPECT_FALSE(hu::IsInitialized());
  EXPECT_FALSE(hu::IsEventLoopRunning());
  EXPECT_FALSE(hu::WillTerminate());
  EXPECT_FALSE(hu::IsTerminating());

  int lines = 0;
  pellmar::trace::SetTraceSink(&CountLine, &lines);
  pellmar::trace::SetTraceLevel("AppStateChanged", 5);
  // The remembered count starts at -1 with the answer "off". A count pinned to -1 looks unchanged,
  // so the enabled setting goes unnoticed and no line is written.
  pellmar::controls::FixTraceChangeCount(-1);
  pellmar::controls::RecordTraceEnabledCalls(true);
  int slotCalls = 0;
  boost::signals2::scoped_connection connection =
      hu::GetAppStateSignal().connect([&](hu::AppState) { ++slotCalls; });

  hu::NotifyAppStateChanged(hu::kAppState_Initialized);
  hu::NotifyAppStateChanged(hu::kAppState_Running);

  EXPECT_TRUE(pellmar::controls::RecordedTraceEnabledCalls().empty());
  EXPECT_EQ(lines, 0);
  // The slots run for both reports, whatever the trace does.
  EXPECT_EQ(slotCalls, 2);
  pellmar::trace::SetTraceSink(nullptr, nullptr);
  pellmar::controls::ResetControls();
}

}  // namespace
