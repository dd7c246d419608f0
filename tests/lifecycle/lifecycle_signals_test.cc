/*
 * Checks the two lifecycle signals as their subscribers see them: one object each, slots called in
 * group order, and values passed on unchanged. The later tests cover slots that throw, disconnect
 * themselves or report again from inside a report. Emission is synchronous, so a nested report
 * finishes before the outer one reaches its next slot. The state is stored before the slots run,
 * so a slot late in an outer report can receive an older state than the predicates show.
 */
#include <climits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "lifecycle_fixture.h"

namespace {

namespace hu = halvex::utility;
using LifecycleSignalsTest = halvex::testing::LifecycleTest;

TEST_F(LifecycleSignalsTest, EachSignalIsOneObject) {
  EXPECT_EQ(&hu::GetAppStateSignal(), &hu::GetAppStateSignal());
  EXPECT_EQ(&hu::GetAppActivatedSignal(), &hu::GetAppActivatedSignal());
  // Compared as void pointers because the two signals have different types.
  EXPECT_NE(static_cast<void*>(&hu::GetAppStateSignal()),
            static_cast<void*>(&hu::GetAppActivatedSignal()));
  hu::AppStateSignal* fromOtherThread = nullptr;
  // The join ends the thread before the pointer is read, so the write cannot race with the check.
  std::thread([&] { fromOtherThread = &hu::GetAppStateSignal(); }).join();
  EXPECT_EQ(fromOtherThread, &hu::GetAppStateSignal());
}

TEST_F(LifecycleSignalsTest, NotifyWithoutSlotsDoesNothingElse) {
  EXPECT_NO_THROW(hu::NotifyAppActivated(true));
  EnableStateTrace();
  hu::NotifyAppStateChanged(hu::kAppState_Initialized);
  EXPECT_TRUE(hu::IsInitialized());
  // The one line belongs to the state report; the activation above was made before tracing was
  // turned on.
  EXPECT_EQ(Lines().size(), 1u);
}

// The slots are connected out of order on purpose. Those at the front without a group run before
// all the groups, groups run by rising number, and those at the back run last.
TEST_F(LifecycleSignalsTest, SlotsRunInGroupOrder) {
  std::vector<std::string> order;
  auto record = [&](const char* name) {
    // Takes order by reference and name by value, because name is a parameter and is gone when the
    // slot runs.
    return [&order, name](hu::AppState) { order.emplace_back(name); };
  };
  auto& signal = hu::GetAppStateSignal();
  Connect(signal, 2, record("group 2"));
  Connect(signal, 1, record("group 1"));
  Connect(signal, record("back"), boost::signals2::at_back);
  Connect(signal, record("front"), boost::signals2::at_front);
  hu::NotifyAppStateChanged(hu::kAppState_Running);
  EXPECT_EQ(order,
            (std::vector<std::string>{"front", "group 1", "group 2", "back"}));
}

// The second false must arrive too, since a repeated flag is not dropped.
TEST_F(LifecycleSignalsTest, ActivationFlagIsPassedUnfiltered) {
  std::vector<bool> received;
  Connect(hu::GetAppActivatedSignal(),
          [&](bool activated) { received.push_back(activated); });
  hu::NotifyAppActivated(false);
  hu::NotifyAppActivated(false);
  hu::NotifyAppActivated(true);
  EXPECT_EQ(received, (std::vector<bool>{false, false, true}));
}

// States without a name are neither clamped nor rejected on their way to the slots.
TEST_F(LifecycleSignalsTest, UnnamedStatesReachSlotsUnchanged) {
  std::vector<int> received;
  Connect(hu::GetAppStateSignal(),
          [&](hu::AppState state) { received.push_back(state); });
  for (int state : {42, -1, INT_MIN, INT_MAX}) {
    hu::NotifyAppStateChanged(static_cast<hu::AppState>(state));
  }
  EXPECT_EQ(received, (std::vector<int>{42, -1, INT_MIN, INT_MAX}));
}

TEST_F(LifecycleSignalsTest, ThrowingSlotStopsTheEmission) {
  // Starts from a state that is not terminating, so the check after the throw proves that the
  // failed report stored its state.
  hu::NotifyAppStateChanged(hu::kAppState_Uninitialized);
  EnableStateTrace();
  bool laterSlotRan = false;
  // Group 1 puts the throwing slot ahead of the one in group 2, which must then be skipped.
  Connect(hu::GetAppStateSignal(), 1,
          [](hu::AppState) { throw std::logic_error("slot failed"); });
  Connect(hu::GetAppStateSignal(), 2,
          [&](hu::AppState) { laterSlotRan = true; });
  EXPECT_THROW(hu::NotifyAppStateChanged(hu::kAppState_Terminating),
               std::logic_error);
  EXPECT_FALSE(laterSlotRan);
  EXPECT_TRUE(hu::IsTerminating());
  // The line was traced before the emission began, so the throw does not take it back.
  EXPECT_EQ(Lines().size(), 1u);

  Connect(hu::GetAppActivatedSignal(),
          [](bool) { throw std::logic_error("slot failed"); });
  EXPECT_THROW(hu::NotifyAppActivated(true), std::logic_error);
}

TEST_F(LifecycleSignalsTest, SlotThatDisconnectsItselfIsNotCalledAgain) {
  int calls = 0;
  // Connected directly because the slot needs its own connection as an argument, which
  // connect_extended supplies.
  boost::signals2::scoped_connection connection =
      hu::GetAppActivatedSignal().connect_extended(
          [&](const boost::signals2::connection& self, bool) {
            ++calls;
            // Disconnecting during its own call lets that call finish; the second report then
            // finds no slot.
            self.disconnect();
          });
  hu::NotifyAppActivated(true);
  hu::NotifyAppActivated(true);
  EXPECT_EQ(calls, 1);
}

TEST_F(LifecycleSignalsTest, NestedActivationCompletesInsideTheOuterOne) {
  std::vector<std::string> events;
  Connect(hu::GetAppActivatedSignal(), 1, [&](bool activated) {
    events.push_back(activated ? "first true" : "first false");
    // Only true reports again, so the nested false ends the recursion.
    if (activated) hu::NotifyAppActivated(false);
  });
  Connect(hu::GetAppActivatedSignal(), 2, [&](bool activated) {
    events.push_back(activated ? "second true" : "second false");
  });
  hu::NotifyAppActivated(true);
  // Outer true reaches the first slot, which reports false to both slots before the second slot
  // gets its true.
  EXPECT_EQ(events, (std::vector<std::string>{"first true", "first false",
                                              "second false", "second true"}));
}

// State 3 counts as running and state 4 does not. The outer report stores 3 and the first slot
// reports 4 from inside it, which both slots see before the second slot gets the outer 3.
TEST_F(LifecycleSignalsTest, ReentrantReportRunsWhollyInsideTheOuterOne) {
  EnableStateTrace();
  pellmar::controls::FixCurrentThreadID(9);
  std::vector<std::string> events;
  Connect(hu::GetAppStateSignal(), 1, [&](hu::AppState state) {
    events.push_back("first " + std::to_string(state));
    if (state == hu::kAppState_RunningWillTerminate) {
      hu::NotifyAppStateChanged(hu::kAppState_StoppedWillTerminate);
    }
  });
  Connect(hu::GetAppStateSignal(), 2, [&](hu::AppState state) {
    events.push_back("second " + std::to_string(state) +
                     " running=" + std::to_string(hu::IsEventLoopRunning()));
  });
  hu::NotifyAppStateChanged(hu::kAppState_RunningWillTerminate);
  // In the last event the slot is handed 3 but reads running=0, because the predicate uses the
  // stored state, by then 4.
  EXPECT_EQ(events, (std::vector<std::string>{"first 3", "first 4",
                                              "second 4 running=0",
                                              "second 3 running=0"}));
  // Each report traces before its slots run, so the line for 3 precedes the line for the nested 4.
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "<9> <AppStateChanged> <5> State=3\r\n",
                         "<9> <AppStateChanged> <5> State=4\r\n"}));
  // The outer report does not store its state again when the nested one returns, so 4 remains.
  EXPECT_FALSE(hu::IsEventLoopRunning());
  EXPECT_TRUE(hu::WillTerminate());
}

}  // namespace
