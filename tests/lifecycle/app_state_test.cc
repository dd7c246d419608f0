/*
 * Checks what one report of the application state does. The state is stored first, then a trace
 * line is written if tracing is on, and then the slots run with the new state. The predicates read
 * the stored state, which outlives a test because the fixture does not reset it, so a test that
 * needs a certain starting state reports it first. The answer to whether tracing is on is
 * remembered together with the trace change count, and several tests pin that count to control
 * when it is asked for again.
 */
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "lifecycle_fixture.h"

namespace {

namespace hu = halvex::utility;
namespace controls = pellmar::controls;
using AppStateTest = halvex::testing::LifecycleTest;

// The predicates cover ranges: initialized is 1 to 4, running 2 and 3, will terminate 3 and up,
// terminating 5 and up. Values without a name follow the same ranges, so INT_MAX is terminating
// while a negative state is nothing at all.
TEST_F(AppStateTest, PredicatesFollowTheReportedState) {
  const struct {
    std::int32_t state;
    bool initialized, running, willTerminate, terminating;
  } cases[] = {
      {0, false, false, false, false},  {1, true, false, false, false},
      {2, true, true, false, false},    {3, true, true, true, false},
      {4, true, false, true, false},    {5, false, false, true, true},
      {6, false, false, true, true},    {INT_MAX, false, false, true, true},
      {-1, false, false, false, false}, {INT_MIN, false, false, false, false},
  };
  for (const auto& row : cases) {
    hu::NotifyAppStateChanged(static_cast<hu::AppState>(row.state));
    EXPECT_EQ(hu::IsInitialized(), row.initialized) << row.state;
    EXPECT_EQ(hu::IsEventLoopRunning(), row.running) << row.state;
    EXPECT_EQ(hu::WillTerminate(), row.willTerminate) << row.state;
    EXPECT_EQ(hu::IsTerminating(), row.terminating) << row.state;
  }
}

// The thread id is printed unsigned and the state signed: the largest id must read 4294967295,
// while state -1 keeps its sign. The 5 is the trace level, and the line ends in a carriage return
// and a line feed.
TEST_F(AppStateTest, TraceLineIsExact) {
  EnableStateTrace();
  const struct {
    std::uint32_t threadId;
    std::int32_t state;
    const char* line;
  } cases[] = {
      {1234, 2, "<1234> <AppStateChanged> <5> State=2\r\n"},
      {4294967295u, -1, "<4294967295> <AppStateChanged> <5> State=-1\r\n"},
      {0, INT_MIN, "<0> <AppStateChanged> <5> State=-2147483648\r\n"},
      {7, INT_MAX, "<7> <AppStateChanged> <5> State=2147483647\r\n"},
  };
  std::vector<std::string> expected;
  for (const auto& row : cases) {
    controls::FixCurrentThreadID(row.threadId);
    hu::NotifyAppStateChanged(static_cast<hu::AppState>(row.state));
    expected.emplace_back(row.line);
  }
  EXPECT_EQ(Lines(), expected);
}

// Reporting the state already held is not filtered out: it traces and runs the slots again.
TEST_F(AppStateTest, RepeatedReportIsAFullReport) {
  EnableStateTrace();
  controls::FixCurrentThreadID(1234);
  int slotCalls = 0;
  Connect(hu::GetAppStateSignal(), [&](hu::AppState) { ++slotCalls; });
  hu::NotifyAppStateChanged(hu::kAppState_Running);
  hu::NotifyAppStateChanged(hu::kAppState_Running);
  const std::string line = "<1234> <AppStateChanged> <5> State=2\r\n";
  EXPECT_EQ(Lines(), (std::vector<std::string>{line, line}));
  EXPECT_EQ(slotCalls, 2);
}

// Each row relies on the parse replacing the settings of the row before. If AppStateChanged:5 or
// *:9 lived on, the last row would still be traced.
TEST_F(AppStateTest, TracesOnlyAtTheCategorysLevel) {
  const struct {
    const char* settings;
    bool traced;
  } cases[] = {
      {"", false},
      {"AppStateChanged:4", false},
      {"AppStateChanged:5", true},
      {"*:9", true},  // the default counts for the category
      {"Other:9", false},
  };
  for (const auto& row : cases) {
    ASSERT_TRUE(pellmar::trace::ParseTraceSettings(row.settings));
    // Lines pile up over the rows, so only the growth during this report counts.
    const std::size_t before = Lines().size();
    hu::NotifyAppStateChanged(hu::kAppState_Initialized);
    EXPECT_EQ(Lines().size() - before, row.traced ? 1u : 0u) << row.settings;
  }
}

TEST_F(AppStateTest, AsksTraceEnabledOnlyWhenTheCountMoves) {
  EnableStateTrace();
  controls::RecordTraceEnabledCalls(true);
  // The pinned count has to differ from the one remembered by an earlier report, or nothing would
  // be asked at all.
  controls::FixTraceChangeCount(1001);
  for (int i = 0; i < 3; ++i) hu::NotifyAppStateChanged(hu::kAppState_Running);
  const auto calls = controls::RecordedTraceEnabledCalls();
  // Three reports under one count ask once and still write three lines, so the remembered answer
  // serves the second and third.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].category, "AppStateChanged");
  EXPECT_EQ(calls[0].level, 5);
  EXPECT_TRUE(calls[0].inheritDefault);
  EXPECT_EQ(Lines().size(), 3u);
}

// The first report remembers "off" for count 2001. Enabling the trace changes the settings but not
// the pinned count, so only the move to 2002 brings a line.
TEST_F(AppStateTest, MovedCountBringsTheNewAnswer) {
  controls::FixTraceChangeCount(2001);
  hu::NotifyAppStateChanged(hu::kAppState_Running);
  EXPECT_TRUE(Lines().empty());

  // Settings that change under a fixed count are not seen...
  EnableStateTrace();
  hu::NotifyAppStateChanged(hu::kAppState_Running);
  EXPECT_TRUE(Lines().empty());

  // ...until the count moves.
  controls::FixTraceChangeCount(2002);
  hu::NotifyAppStateChanged(hu::kAppState_Running);
  EXPECT_EQ(Lines().size(), 1u);
}

// The fixture has cleared the trace settings, so the throwing Trace would show itself only if a
// report called it without asking first.
TEST_F(AppStateTest, DisabledTraceNeverReachesTrace) {
  controls::MakeTraceThrow(true);
  int slotCalls = 0;
  Connect(hu::GetAppStateSignal(), [&](hu::AppState) { ++slotCalls; });
  EXPECT_NO_THROW(hu::NotifyAppStateChanged(hu::kAppState_Running));
  EXPECT_EQ(slotCalls, 1);
}

TEST_F(AppStateTest, ThrowingTraceStopsTheReportAfterTheStore) {
  // Clears any running state left by an earlier test, so that the running state seen below can
  // only come from the report that throws.
  hu::NotifyAppStateChanged(hu::kAppState_Uninitialized);
  EnableStateTrace();
  controls::MakeTraceThrow(true);
  int slotCalls = 0;
  Connect(hu::GetAppStateSignal(), [&](hu::AppState) { ++slotCalls; });
  EXPECT_THROW(hu::NotifyAppStateChanged(hu::kAppState_Running),
               std::runtime_error);
  // The exception reaches the caller after the state was stored but before any slot ran.
  EXPECT_TRUE(hu::IsEventLoopRunning());
  EXPECT_EQ(slotCalls, 0);
}

// Reads the predicate from inside the slot, which shows that the store comes before the emission.
TEST_F(AppStateTest, SlotsSeeTheNewState) {
  bool runningInSlot = false;
  Connect(hu::GetAppStateSignal(),
          [&](hu::AppState) { runningInSlot = hu::IsEventLoopRunning(); });
  hu::NotifyAppStateChanged(hu::kAppState_Running);
  EXPECT_TRUE(runningInSlot);
}

}  // namespace
