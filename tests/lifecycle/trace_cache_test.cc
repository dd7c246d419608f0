// The trace cache around changes of the trace settings: a report that asked
// under the old settings and stores its answer late, and a TraceEnabled that
// throws.

#include <cstdint>
#include <stdexcept>
#include <thread>

#include "lifecycle_fixture.h"

namespace {

namespace hu = halvex::utility;
namespace controls = pellmar::controls;

class TraceCacheTest : public halvex::testing::LifecycleTest {
 protected:
  static void SetStateTrace(bool enabled) {
    if (enabled) {
      EnableStateTrace();
    } else {
      pellmar::trace::ClearTraceSettings();
    }
  }

  // Lines written by `reports` reports of kAppState_Running.
  std::size_t LinesOfReports(int reports) {
    const std::size_t before = Lines().size();
    for (int i = 0; i < reports; ++i) {
      hu::NotifyAppStateChanged(hu::kAppState_Running);
    }
    return Lines().size() - before;
  }
};

struct SettingsChange {
  bool enabledBefore;
  bool enabledAfter;
};
constexpr SettingsChange kSettingsChanges[] = {{false, true}, {true, false}};

// One report asks under the old settings and is held there; the settings
// change; another report asks under the new ones and stores its answer; then
// the held report stores its stale answer. Reports after that go by the new
// settings, because the stale answer carries the count it was asked under.
TEST_F(TraceCacheTest, LateStaleAnswerIsAskedAgainByTheNextReport) {
  for (const SettingsChange& change : kSettingsChanges) {
    SCOPED_TRACE(change.enabledBefore ? "enabled to disabled"
                                      : "disabled to enabled");
    SetStateTrace(change.enabledBefore);
    controls::PauseNextTraceEnabled();
    std::thread stale(
        [] { hu::NotifyAppStateChanged(hu::kAppState_Initialized); });
    controls::WaitForPausedTraceEnabled();

    SetStateTrace(change.enabledAfter);
    controls::RecordTraceEnabledCalls(true);
    EXPECT_EQ(LinesOfReports(1), change.enabledAfter ? 1u : 0u);
    controls::ReleasePausedTraceEnabled();
    stale.join();

    EXPECT_EQ(LinesOfReports(3), change.enabledAfter ? 3u : 0u);
    // Once for the first report, once more after the stale store.
    EXPECT_EQ(controls::RecordedTraceEnabledCalls().size(), 2u);
    controls::RecordTraceEnabledCalls(false);
  }
}

// When TraceEnabled throws, the new count keeps the previous answer: later
// reports under that count do not ask, and go by the previous answer.
TEST_F(TraceCacheTest, ThrowingTraceEnabledLeavesTheNewCountWithTheOldAnswer) {
  const struct {
    std::int32_t count;
    bool previousAnswer;
  } cases[] = {{4001, true}, {4011, false}};
  int slotCalls = 0;
  Connect(hu::GetAppStateSignal(), [&](hu::AppState) { ++slotCalls; });
  for (const auto& row : cases) {
    SCOPED_TRACE(row.previousAnswer ? "previously enabled"
                                    : "previously disabled");
    SetStateTrace(row.previousAnswer);
    controls::FixTraceChangeCount(row.count);
    EXPECT_EQ(LinesOfReports(1), row.previousAnswer ? 1u : 0u);
    hu::NotifyAppStateChanged(hu::kAppState_Uninitialized);

    SetStateTrace(!row.previousAnswer);
    controls::FixTraceChangeCount(row.count + 1);
    controls::MakeTraceEnabledThrow(true);
    slotCalls = 0;
    EXPECT_THROW(hu::NotifyAppStateChanged(hu::kAppState_Running),
                 std::runtime_error);
    EXPECT_TRUE(hu::IsEventLoopRunning());
    EXPECT_EQ(slotCalls, 0);
    controls::MakeTraceEnabledThrow(false);

    controls::RecordTraceEnabledCalls(true);
    EXPECT_EQ(LinesOfReports(2), row.previousAnswer ? 2u : 0u);
    EXPECT_TRUE(controls::RecordedTraceEnabledCalls().empty());

    // The next change of the count brings the current settings' answer.
    controls::FixTraceChangeCount(row.count + 2);
    EXPECT_EQ(LinesOfReports(1), row.previousAnswer ? 0u : 1u);
    EXPECT_EQ(controls::RecordedTraceEnabledCalls().size(), 1u);
    controls::RecordTraceEnabledCalls(false);
  }
}

// A report whose TraceEnabled throws is held while another report, under
// the same count, stores the fresh answer: the thrower's catch path must not
// put the previous answer back over it.
TEST_F(TraceCacheTest, ThrowingReportKeepsTheFreshAnswerOfAnotherReport) {
  const struct {
    std::int32_t count;
    bool previousAnswer;
  } cases[] = {{5001, true}, {5011, false}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.previousAnswer ? "previously enabled"
                                    : "previously disabled");
    SetStateTrace(row.previousAnswer);
    controls::FixTraceChangeCount(row.count);
    EXPECT_EQ(LinesOfReports(1), row.previousAnswer ? 1u : 0u);

    SetStateTrace(!row.previousAnswer);
    controls::FixTraceChangeCount(row.count + 1);
    controls::MakeTraceEnabledThrow(true);
    controls::PauseNextTraceEnabled();
    bool threw = false;
    std::thread thrower([&threw] {
      try {
        hu::NotifyAppStateChanged(hu::kAppState_Initialized);
      } catch (const std::runtime_error&) {
        threw = true;
      }
    });
    controls::WaitForPausedTraceEnabled();
    controls::MakeTraceEnabledThrow(false);
    EXPECT_EQ(LinesOfReports(1), row.previousAnswer ? 0u : 1u);
    controls::ReleasePausedTraceEnabled();
    thrower.join();
    EXPECT_TRUE(threw);

    controls::RecordTraceEnabledCalls(true);
    EXPECT_EQ(LinesOfReports(2), row.previousAnswer ? 0u : 2u);
    EXPECT_TRUE(controls::RecordedTraceEnabledCalls().empty());
    controls::RecordTraceEnabledCalls(false);
  }
}

}  // namespace
