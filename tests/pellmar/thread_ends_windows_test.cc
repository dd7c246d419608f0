#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <windows.h>

#include <gtest/gtest.h>

#include <pellmar/controls.h>
#include <pellmar/standin/trace_settings.h>

namespace {

namespace trace = pellmar::trace;
using pellmar::controls::HazardRecords;

std::atomic<int> lines{0};
std::atomic<bool> exitInsideSink{false};

void CountLine(const char*, void*) {
  lines.fetch_add(1);
  if (exitInsideSink.load()) ::ExitThread(0);
}

// Traces while its thread ends, before or after the thread's fiber-local
// callbacks, whichever order the system runs them in.
struct TracesAtThreadEnd {
  ~TracesAtThreadEnd() { trace::Trace("ending\r\n"); }
  void Touch() {}
};
thread_local TracesAtThreadEnd tracesAtThreadEnd;

DWORD WINAPI TraceWhileRunningAndEnding(void*) {
  tracesAtThreadEnd.Touch();
  trace::Trace("running\r\n");
  return 1;
}

// Runs `start` on a thread of its own and answers its exit code, or -1 when
// it did not end within ten seconds.
long RunThread(LPTHREAD_START_ROUTINE start) {
  const HANDLE thread = ::CreateThread(nullptr, 0, start, nullptr, 0, nullptr);
  if (thread == nullptr) return -2;
  long code = -1;
  if (::WaitForSingleObject(thread, 10000) == WAIT_OBJECT_0) {
    DWORD exitCode = 0;
    if (::GetExitCodeThread(thread, &exitCode))
      code = static_cast<long>(exitCode);
  }
  ::CloseHandle(thread);
  return code;
}

class ThreadEndsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lines.store(0);
    trace::SetTraceSink(&CountLine, nullptr);
  }
  void TearDown() override {
    exitInsideSink.store(false);
    trace::SetTraceSink(nullptr, nullptr);
  }
};

TEST_F(ThreadEndsTest, ThreadsThatTraceAsTheyEndGiveTheirRecordsBack) {
  ASSERT_EQ(RunThread(TraceWhileRunningAndEnding), 1);
  const std::size_t records = HazardRecords();
  constexpr int kThreads = 5000;
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(RunThread(TraceWhileRunningAndEnding), 1) << t;
  }
  EXPECT_EQ(lines.load(), 2 * (kThreads + 1));
  EXPECT_EQ(HazardRecords(), records);
}

DWORD WINAPI TraceIntoASinkThatExits(void*) {
  trace::Trace("last\r\n");
  return 1;  // never reached
}

DWORD WINAPI RestoreTheDefaultSink(void*) {
  trace::SetTraceSink(nullptr, nullptr);
  return 2;
}

// The thread never leaves the sink call, so its mark must be cleared as it
// ends or the swap that replaces the sink waits for good.
TEST_F(ThreadEndsTest, AThreadThatEndsInsideASinkDoesNotBlockTheNextSwap) {
  exitInsideSink.store(true);
  ASSERT_EQ(RunThread(TraceIntoASinkThatExits), 0);
  EXPECT_EQ(lines.load(), 1);
  exitInsideSink.store(false);
  if (RunThread(RestoreTheDefaultSink) != 2) {
    ADD_FAILURE() << "the swap waits for a thread that ended";
    std::_Exit(1);
  }
  const std::size_t records = HazardRecords();
  for (int t = 0; t < 100; ++t) {
    exitInsideSink.store(true);
    trace::SetTraceSink(&CountLine, nullptr);
    ASSERT_EQ(RunThread(TraceIntoASinkThatExits), 0);
    exitInsideSink.store(false);
    ASSERT_EQ(RunThread(RestoreTheDefaultSink), 2) << t;
  }
  EXPECT_EQ(HazardRecords(), records);
}

// Parks the thread that calls it, `depth` traces deep (each nested trace
// marks the sink once more), until the test kills it.
struct Parking {
  HANDLE parked;
  std::atomic<int> depth;
};

void ParkInSink(const char*, void* context) {
  auto* parking = static_cast<Parking*>(context);
  if (parking->depth.fetch_sub(1) > 1) {
    trace::Trace("deeper\r\n");
    return;
  }
  ::SetEvent(parking->parked);
  ::Sleep(INFINITE);
}

DWORD WINAPI TraceIntoAParkingSink(void*) {
  trace::Trace("parked\r\n");
  return 1;  // never reached
}

class KilledInsideASinkTest : public ::testing::TestWithParam<int> {
 protected:
  void TearDown() override { trace::SetTraceSink(nullptr, nullptr); }
};

// TerminateThread ends the thread where it is, with no unwinding and no
// fiber-local callbacks: its marks stay until the swap finds it gone.
TEST_P(KilledInsideASinkTest, TheNextSwapEndsAndTheThreadsRecordIsReused) {
  Parking parking{::CreateEventW(nullptr, FALSE, FALSE, nullptr), 0};
  ASSERT_NE(parking.parked, nullptr);
  std::size_t records = 0;
  for (int round = 0; round < 20; ++round) {
    parking.depth.store(GetParam());
    trace::SetTraceSink(&ParkInSink, &parking);
    const HANDLE thread =
        ::CreateThread(nullptr, 0, TraceIntoAParkingSink, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(::WaitForSingleObject(parking.parked, 10000), WAIT_OBJECT_0);
    ASSERT_TRUE(::TerminateThread(thread, 3));
    ASSERT_EQ(::WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    ASSERT_TRUE(::CloseHandle(thread));
    if (RunThread(RestoreTheDefaultSink) != 2) {
      ADD_FAILURE() << "the swap waits for a thread that was killed";
      std::fflush(stdout);
      std::_Exit(1);
    }
    if (round == 0) records = HazardRecords();
  }
  EXPECT_EQ(HazardRecords(), records);
  ::CloseHandle(parking.parked);
}

// One slot, and one in the second chunk of slots.
INSTANTIATE_TEST_SUITE_P(Depths, KilledInsideASinkTest,
                         ::testing::Values(1, 9));

}  // namespace
