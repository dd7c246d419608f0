// Reports, predicates, connections and trace changes from many threads at
// once; meant to run under ThreadSanitizer as well.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "lifecycle_fixture.h"

namespace {

namespace hu = halvex::utility;
using LifecycleConcurrencyTest = halvex::testing::LifecycleTest;

// With 500 reports each, the eight threads make 4000 reports of state and 4000 of activation.
constexpr int kThreads = 8;
constexpr int kReportsPerThread = 500;

// Sets reports against a reader, a thread that connects and disconnects, and one that changes the
// trace level. The two slots connected here stay for the whole run, so no report may miss them.
TEST_F(LifecycleConcurrencyTest, EveryReportReachesEverySlot) {
  EnableStateTrace();
  // Atomic because the slots run on whichever thread reports, several at a time.
  std::atomic<int> stateSlotCalls{0};
  std::atomic<int> activatedSlotCalls{0};
  std::atomic<int> badStates{0};
  Connect(hu::GetAppStateSignal(), [&](hu::AppState state) {
    if (state < hu::kAppState_Initialized ||
        state > hu::kAppState_StoppedWillTerminate) {
      ++badStates;
    }
    ++stateSlotCalls;
  });
  Connect(hu::GetAppActivatedSignal(), [&](bool) { ++activatedSlotCalls; });

  std::atomic<bool> stop{false};
  // Every state reported here is 1 to 4: initialised, not terminating.
  hu::NotifyAppStateChanged(hu::kAppState_Initialized);
  // Starts after the first report, since before it the stored state could be one left by another
  // test.
  std::thread reader([&] {
    while (!stop.load()) {
      if (!hu::IsInitialized() || hu::IsTerminating()) ++badStates;
    }
  });
  std::thread subscriber([&] {
    while (!stop.load()) {
      // Disconnects at the end of each turn, so the list of slots keeps changing while emissions
      // run.
      boost::signals2::scoped_connection transient =
          hu::GetAppStateSignal().connect([](hu::AppState) {});
    }
  });
  std::thread settings([&] {
    for (int i = 0; !stop.load(); ++i) {
      // Switches between 5, which traces the reports, and 4, which does not.
      pellmar::trace::SetTraceLevel("AppStateChanged", i % 2 == 0 ? 5 : 4);
    }
  });

  std::vector<std::thread> reporters;
  for (int t = 0; t < kThreads; ++t) {
    // Takes t by value, since the loop goes on changing it while the thread runs.
    reporters.emplace_back([t] {
      for (int i = 0; i < kReportsPerThread; ++i) {
        // Stays within 1 to 4: thread 3 at step 2 reports 1 + 5 % 4, which is 2.
        hu::NotifyAppStateChanged(static_cast<hu::AppState>(1 + (t + i) % 4));
        hu::NotifyAppActivated(i % 2 == 0);
      }
    });
  }
  for (auto& reporter : reporters) reporter.join();
  // Set only once the reporters are done, so the other threads keep interfering until the last
  // report.
  stop.store(true);
  reader.join();
  subscriber.join();
  settings.join();

  // The extra one is the report made before the threads started.
  EXPECT_EQ(stateSlotCalls.load(), kThreads * kReportsPerThread + 1);
  EXPECT_EQ(activatedSlotCalls.load(), kThreads * kReportsPerThread);
  EXPECT_EQ(badStates.load(), 0);
  EXPECT_LE(Lines().size(),
            static_cast<std::size_t>(kThreads * kReportsPerThread));
  for (const std::string& line : Lines()) {
    ASSERT_EQ(line.rfind("\r\n"), line.size() - 2) << line;
    ASSERT_NE(line.find("> <AppStateChanged> <5> State="), std::string::npos);
  }
}

}  // namespace
