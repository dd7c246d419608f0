// Each check runs in a fresh child process, where neither handler map is
// built yet. A first call shows the building of its map in its allocation
// count: at least one allocation per entry more than a later call makes.

#include <cstdint>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include <halvex/testing/child_checks.h>
#include <halvex/testing/handler_rows.h>
#include <halvex/utility.h>

#include "translation_calls.h"

namespace {

namespace ht = halvex::testing;

constexpr std::uint64_t kEntries = std::size(ht::kHandlerRows);

[[noreturn]] void CheckFirstCallsInOrder(const ht::TranslationCase& first,
                                         const ht::TranslationCase& second) {
  ht::Checks checks;
  for (const ht::TranslationCase* call : {&first, &second}) {
    const ht::CallOutcome building = ht::ControlledCall(*call, {});
    const ht::CallOutcome built = ht::ControlledCall(*call, {});
    checks.Expect(building.answer && building.result == call->expected,
                  call->label + ": first call answers right");
    checks.Expect(built.answer && built.result == call->expected,
                  call->label + ": later call answers right");
    checks.Expect(building.allocations >= built.allocations + kEntries,
                  call->label + ": first call builds its map (" +
                      std::to_string(building.allocations) + " allocations, " +
                      std::to_string(built.allocations) + " later)");
  }
  checks.ExitChild();
}

class HandlerMapFirstCallTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

  // Any row shows a map being built; this is the allocation-failure test's
  // row, so that both tests count the allocations of the same calls.
  const ht::HandlerRow& row_ = ht::LongestNameRow();
};

TEST_F(HandlerMapFirstCallTest, NameByIdIsBuiltOnlyByItsOwnFunction) {
  EXPECT_EXIT(
      CheckFirstCallsInOrder(ht::ToNameCase(row_), ht::FromNameCase(row_)),
      ::testing::ExitedWithCode(ht::kChildPassed), "");
}

TEST_F(HandlerMapFirstCallTest, IdByNameIsBuiltOnlyByItsOwnFunction) {
  EXPECT_EXIT(
      CheckFirstCallsInOrder(ht::FromNameCase(row_), ht::ToNameCase(row_)),
      ::testing::ExitedWithCode(ht::kChildPassed), "");
}

}  // namespace
