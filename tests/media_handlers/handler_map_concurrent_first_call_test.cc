// Needs a process of its own: threads make the first calls of both
// translations at the same moment. Meant to run under ThreadSanitizer too.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <halvex/testing/handler_rows.h>
#include <halvex/testing/latch.h>
#include <halvex/utility.h>

#include "translation_calls.h"

namespace {

namespace ht = halvex::testing;

constexpr int kThreads = 16;
constexpr std::size_t kRows = std::size(ht::kHandlerRows);

// Whether `call` answers right; its argument is copied before `start` opens.
struct PreparedCall {
  ht::TranslationCase call;
  halvex::utility::U16String argument = call.input;

  bool AnswersRight() {
    halvex::utility::U16String result;
    return call.translate(std::move(argument), result) &&
           result == call.expected;
  }
};

TEST(HandlerMapConcurrentFirstCallTest, CoincidingFirstCallsAllAnswerRight) {
  ht::Latch start(kThreads);
  std::atomic<int> wrongAnswers{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Half the threads begin with each map, each at another row.
    std::vector<PreparedCall> calls;
    for (std::size_t i = 0; i < kRows; ++i) {
      const ht::HandlerRow& row =
          ht::kHandlerRows[(i + static_cast<std::size_t>(t)) % kRows];
      calls.push_back({ht::ToNameCase(row)});
      calls.push_back({ht::FromNameCase(row)});
    }
    if (t % 2 == 1) std::reverse(calls.begin(), calls.end());
    threads.emplace_back(
        [&start, &wrongAnswers, calls = std::move(calls)]() mutable {
          start.arrive_and_wait();
          for (PreparedCall& call : calls) {
            if (!call.AnswersRight()) ++wrongAnswers;
          }
        });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrongAnswers.load(), 0);

  // Both maps hold every handler.
  for (const ht::HandlerRow& row : ht::kHandlerRows) {
    EXPECT_TRUE(PreparedCall{ht::ToNameCase(row)}.AnswersRight()) << row.name;
    EXPECT_TRUE(PreparedCall{ht::FromNameCase(row)}.AnswersRight()) << row.name;
  }
}

}  // namespace
