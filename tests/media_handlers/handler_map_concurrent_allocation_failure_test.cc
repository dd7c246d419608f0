// Threads make the first calls of both translations at the same moment while
// one allocation fails, each time in a fresh child process where neither map
// is built yet. Every call answers right or answers false with its result
// untouched, both maps end whole, and nothing leaks (run under
// AddressSanitizer). Meant to run under ThreadSanitizer too.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <halvex/testing/handler_rows.h>
#include <halvex/testing/latch.h>
#include <halvex/testing/u16_text.h>
#include <halvex/utility.h>
#include <pellmar/controls.h>

namespace {

namespace hu = halvex::utility;
namespace ht = halvex::testing;

constexpr int kThreads = 8;
constexpr std::uint64_t kEntries = std::size(ht::kHandlerRows);

using Translation = bool (*)(hu::U16String, hu::U16String&);

// One call with everything it needs made beforehand, so that the allocations
// from the start on are the translation's own.
struct PreparedCall {
  std::string label;
  Translation translate;
  hu::U16String argument;
  hu::U16String expected;
  hu::U16String result = ht::Wide("before");
};

PreparedCall ToName(const ht::HandlerRow& row) {
  return {"name of " + std::string(row.guidText),
          &hu::TranslateToHumanReadableMediaHandler, ht::Wide(row.guidText),
          ht::Wide(row.name)};
}

PreparedCall FromName(const ht::HandlerRow& row) {
  return {"GUID of " + std::string(row.name),
          &hu::TranslateFromHumanReadableMediaHandler, ht::Wide(row.name),
          hu::GetNativeHandlerID(row.index).AsString()};
}

// Both translations of every handler; each thread starts at another row,
// and every other thread with the other map.
std::vector<PreparedCall> CallsOfThread(int thread) {
  std::vector<PreparedCall> calls;
  for (std::uint64_t i = 0; i < kEntries; ++i) {
    const ht::HandlerRow& row =
        ht::kHandlerRows[(i + static_cast<std::uint64_t>(thread)) % kEntries];
    calls.push_back(ToName(row));
    calls.push_back(FromName(row));
  }
  if (thread % 2 == 1) std::reverse(calls.begin(), calls.end());
  return calls;
}

class Failures {
 public:
  void Expect(bool passed, const std::string& what) {
    if (passed) return;
    std::lock_guard lock(mutex_);
    text_ += "check failed: " + what + "\n";
  }

  // Ends the child, running exit-time destructors and leak checks.
  [[noreturn]] void ExitChild() {
    std::lock_guard lock(mutex_);
    std::fputs(text_.c_str(), stderr);
    std::fflush(stderr);
    std::exit(text_.empty() ? 0 : 1);
  }

 private:
  std::mutex mutex_;
  std::string text_;
};

[[noreturn]] void FailAllocationOfCoincidingFirstCalls(std::uint64_t k) {
  Failures failures;
  std::atomic<int> falseAnswers{0};
  ht::Latch start(kThreads + 1);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, calls = CallsOfThread(t)]() mutable {
      start.arrive_and_wait();
      for (PreparedCall& call : calls) {
        const hu::U16String previous = call.result;
        if (call.translate(std::move(call.argument), call.result)) {
          failures.Expect(call.result == call.expected,
                          call.label + ": answer " + ht::Narrow(call.result));
        } else {
          ++falseAnswers;
          failures.Expect(call.result == previous,
                          call.label + ": result untouched, now " +
                              ht::Narrow(call.result));
        }
      }
    });
  }
  pellmar::controls::FailNthAllocation(k);
  start.arrive_and_wait();
  for (std::thread& thread : threads) thread.join();
  pellmar::controls::ResetControls();

  // The calls make far more than k allocations, so exactly one of them failed.
  failures.Expect(
      falseAnswers.load() == 1,
      std::to_string(falseAnswers.load()) + " calls answered false");
  for (const ht::HandlerRow& row : ht::kHandlerRows) {
    for (PreparedCall call : {ToName(row), FromName(row)}) {
      failures.Expect(call.translate(std::move(call.argument), call.result) &&
                          call.result == call.expected,
                      call.label + ": later call answers right");
    }
  }
  hu::U16String result;
  failures.Expect(!hu::TranslateToHumanReadableMediaHandler(
                      ht::Wide("00000000-0000-0000-0000-000000000001"), result),
                  "no name for a GUID of no handler");
  failures.Expect(
      !hu::TranslateFromHumanReadableMediaHandler(ht::Wide("Zelt"), result),
      "no GUID for a name of no handler");
  failures.ExitChild();
}

TEST(HandlerMapConcurrentAllocationFailureTest,
     EachEarlyAllocationOfCoincidingFirstCallsFailsInTurn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Building both maps takes at most a node and a name per entry in each;
  // the range covers those and the copies of the first answers.
  for (std::uint64_t k = 1; k <= 4 * kEntries + kThreads; ++k) {
    EXPECT_EXIT(FailAllocationOfCoincidingFirstCalls(k),
                ::testing::ExitedWithCode(0), "")
        << "allocation " << k;
  }
}

}  // namespace
