// Makes each allocation of a translation fail in turn, first while its map
// is not built yet, each time in a fresh child process, then once it is
// built. Every such call answers false, leaves `result` as it was, leaks
// nothing (run under AddressSanitizer) and spoils no later call.

#include <cstdint>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include <halvex/testing/child_checks.h>
#include <halvex/testing/handler_rows.h>
#include <halvex/testing/u16_text.h>
#include <halvex/utility.h>
#include <pellmar/controls.h>

#include "translation_calls.h"

namespace {

namespace ht = halvex::testing;

// Exit code of a child whose call made fewer allocations than the one
// meant to fail.
constexpr int kCallMadeFewerAllocations = 2;

constexpr std::uint64_t kEntries = std::size(ht::kHandlerRows);

// Checks the outcome of a call whose k-th allocation failed, and the call
// after it.
void CheckFailedCall(const ht::TranslationCase& call, std::uint64_t k,
                     const ht::CallOutcome& failed, ht::Checks& checks) {
  const std::string where = call.label + ", allocation " + std::to_string(k);
  checks.Expect(!failed.answer, where + ": answers false");
  checks.Expect(failed.result == ht::ShortPrevious(),
                where + ": result untouched, now " + ht::Narrow(failed.result));
  checks.Expect(failed.allocations == k, where + ": stops at the failure");
  const ht::CallOutcome next = ht::ControlledCall(call, {});
  checks.Expect(next.answer && next.result == call.expected,
                where + ": the next call answers right");
}

// Runs in a fresh child, so that the call is the first of its function.
[[noreturn]] void FailAllocationOfFirstCall(const ht::TranslationCase& call,
                                            std::uint64_t k) {
  ht::Checks checks;
  const ht::CallOutcome outcome =
      ht::ControlledCall(call, ht::ShortPrevious(), k);
  if (outcome.answer && outcome.allocations < k) {
    checks.Expect(outcome.result == call.expected, call.label + ": answer");
    checks.ExitChild(kCallMadeFewerAllocations);
  }
  CheckFailedCall(call, k, outcome, checks);
  checks.ExitChild();
}

// One death test per allocation, until the call makes fewer. In the child,
// which never sees a verdict, the loop reaches the parent's k at the k-th
// death test of the test, as gtest requires.
void ExpectEachAllocationOfFirstCallFails(const ht::TranslationCase& call) {
  int verdict = ht::kChildPassed;
  const auto recordVerdict = [&verdict](int status) {
    for (const int code : {ht::kChildPassed, kCallMadeFewerAllocations}) {
      if (::testing::ExitedWithCode(code)(status)) {
        verdict = code;
        return true;
      }
    }
    verdict = ht::kChildCheckFailed;
    return false;
  };
  std::uint64_t k = 1;
  for (; verdict == ht::kChildPassed && k <= 10 * kEntries; ++k) {
    EXPECT_EXIT(FailAllocationOfFirstCall(call, k), recordVerdict, "")
        << call.label << ", allocation " << k;
  }
  EXPECT_EQ(verdict, kCallMadeFewerAllocations) << call.label;
  // k is now two past the number of allocations of the call.
  EXPECT_GT(k - 2, kEntries) << call.label;
}

class HandlerMapAllocationFailureTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  void TearDown() override { pellmar::controls::ResetControls(); }

  // Its answers outgrow ShortPrevious's inline buffer, so that copying an
  // answer into the result is one of the allocations that fail.
  const ht::HandlerRow& longNameRow_ = ht::LongestNameRow();
};

TEST_F(HandlerMapAllocationFailureTest, EachAllocationOfAFirstNameByIdFails) {
  ExpectEachAllocationOfFirstCallFails(ht::ToNameCase(longNameRow_));
}

TEST_F(HandlerMapAllocationFailureTest, EachAllocationOfAFirstIdByNameFails) {
  ExpectEachAllocationOfFirstCallFails(ht::FromNameCase(longNameRow_));
}

TEST_F(HandlerMapAllocationFailureTest, EachAllocationOfALaterCallFails) {
  std::uint64_t failedCalls = 0;
  for (const ht::HandlerRow& row : ht::kHandlerRows) {
    for (const ht::TranslationCase& call :
         {ht::ToNameCase(row), ht::FromNameCase(row)}) {
      ASSERT_TRUE(ht::ControlledCall(call, {}).answer) << call.label;
      const std::uint64_t allocations =
          ht::ControlledCall(call, ht::ShortPrevious()).allocations;
      for (std::uint64_t k = 1; k <= allocations; ++k) {
        ht::Checks checks;
        CheckFailedCall(
            call, k, ht::ControlledCall(call, ht::ShortPrevious(), k), checks);
        EXPECT_TRUE(checks.Passed()) << checks.Failures();
        ++failedCalls;
      }
    }
  }
  EXPECT_GT(failedCalls, kEntries);
}

}  // namespace
