/*
 * Walks the whole table and compares each entry's bits with a reference computed from the exponent
 * j / 24, so that even a difference in the last place fails.
 */
#include "notes/power_table.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <ios>

#include <gtest/gtest.h>

#include <halvex/testing/literal_note_rule.h>

namespace {

using halvex::notes::kQuarterToneFactors;
using halvex::testing::RoundPowerOfTwo;

float Exponent(std::size_t j) { return static_cast<float>(j) / 24.0f; }

TEST(PowerTableTest, EveryFactorIsThePowerOfTwoRoundedOnce) {
  for (std::size_t j = 0; j < kQuarterToneFactors.size(); ++j) {
    const auto reference = RoundPowerOfTwo(Exponent(j));
    // A reference that does not vouch for itself ends the test before it is compared.
    ASSERT_TRUE(reference.trustworthy) << "j = " << j;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(kQuarterToneFactors[j]),
              std::bit_cast<std::uint32_t>(reference.value))
        << "j = " << j << ": table " << std::hexfloat << kQuarterToneFactors[j]
        << ", rounded " << reference.value;
  }
}

}  // namespace
