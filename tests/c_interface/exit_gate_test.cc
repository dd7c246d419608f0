// The exit gate on its own, built from the library's sources: closing waits
// for the calls inside however they counted themselves in, a thread's
// record is freed when the thread ends, and a forked child does not wait for
// the parent's threads. Closing is for good, so each case closes the gate in
// a child process of its own.

#include "exit_gate.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <ostream>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

using halvex::c_interface::ExitGate;
using halvex::c_interface::GatePass;
using halvex::c_interface::theExitGate;
using halvex::c_interface::ThreadRecord;
using namespace std::chrono_literals;

// Runs `body` in a child process: true when it answered true.
bool InChild(const std::function<bool()>& body) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) _exit(body() ? 0 : 1);
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A thread that makes `warmCalls` calls, then stays inside `depth` nested
// passes until let go, after one more call from inside that returned, as a
// callback's call does.
class CallerInside {
 public:
  CallerInside(int warmCalls, int depth)
      : thread_([this, warmCalls, depth] {
          for (int i = 0; i < warmCalls; ++i) {
            const GatePass pass;
          }
          Nest(depth);
        }) {
    while (!inside_.load()) std::this_thread::yield();
  }
  ~CallerInside() {
    LetGo();
    thread_.join();
  }
  CallerInside(const CallerInside&) = delete;
  CallerInside& operator=(const CallerInside&) = delete;

  void LetGo() { letGo_.store(true); }
  bool WasAdmitted() const { return admitted_.load(); }

 private:
  void Nest(int depth) {
    const GatePass pass;
    admitted_.store(static_cast<bool>(pass));
    if (depth > 1) {
      Nest(depth - 1);
      return;
    }
    { const GatePass returned; }
    inside_.store(true);
    while (!letGo_.load()) std::this_thread::sleep_for(1ms);
  }

  std::atomic<bool> inside_{false};
  std::atomic<bool> admitted_{false};
  std::atomic<bool> letGo_{false};
  std::thread thread_;
};

struct DrainCase {
  const char* name;
  int warmCalls;  // 0: the held call counts itself on a shared counter
  int depth;
  bool callersFence;

  friend void PrintTo(const DrainCase& c, std::ostream* out) { *out << c.name; }
};

class ExitGateDrain : public testing::TestWithParam<DrainCase> {};

TEST_P(ExitGateDrain, WaitsForTheCallInsideAndRefusesLaterOnes) {
  const DrainCase& c = GetParam();
  EXPECT_TRUE(InChild([&c] {
    theExitGate.SetCallersFence(c.callersFence);
    // The late call below then comes the same way as the held one.
    for (int i = 0; i < c.warmCalls; ++i) {
      const GatePass warm;
    }
    CallerInside caller(c.warmCalls, c.depth);
    if (!caller.WasAdmitted()) return false;
    auto drained = std::async(std::launch::async,
                              [] { return theExitGate.CloseAndDrain(10s); });
    if (drained.wait_for(200ms) != std::future_status::timeout) return false;
    caller.LetGo();
    if (!drained.get()) return false;
    const GatePass late;
    return !late;
  }));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExitGateDrain,
    testing::Values(DrainCase{"SharedCounter", 0, 1, false},
                    DrainCase{"Record", 1, 1, false},
                    DrainCase{"NestedOnRecord", 1, 3, false},
                    DrainCase{"RecordCallersFence", 1, 1, true},
                    DrainCase{"NestedCallersFence", 1, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExitGate, DrainGivesUpAfterItsBound) {
  EXPECT_TRUE(InChild([] {
    CallerInside caller(1, 1);
    const auto start = std::chrono::steady_clock::now();
    const bool drained = theExitGate.CloseAndDrain(100ms);
    return !drained && std::chrono::steady_clock::now() - start < 5s;
  }));
}

// Threads beyond the records would still pass, on the shared counters; what
// shows the leak is the records left to claim.
TEST(ExitGate, AThreadsRecordIsFreedWhenItEnds) {
  EXPECT_TRUE(InChild([] {
    for (std::size_t i = 0; i < 3 * ExitGate::kRecords; ++i) {
      std::thread([] {
        const GatePass first;
        const GatePass onItsRecord;
      }).join();
    }
    std::vector<ThreadRecord*> claimed;
    while (ThreadRecord* record = theExitGate.ClaimRecord()) {
      claimed.push_back(record);
    }
    return claimed.size() == ExitGate::kRecords;
  }));
}

TEST(ExitGate, AForkedChildDoesNotWaitForTheParentsThreads) {
  EXPECT_TRUE(InChild([] {
    CallerInside caller(1, 1);
    return InChild([] { return theExitGate.CloseAndDrain(5s); });
  }));
}

}  // namespace
