#include "notes/power_table.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>

#include <gtest/gtest.h>

#include <halvex/testing/literal_note_rule.h>

namespace {

using halvex::notes::kQuarterToneFactors;
using halvex::testing::RoundPowerOfTwo;

float Exponent(std::size_t j) { return static_cast<float>(j) / 24.0f; }

TEST(PowerTableTest, EveryFactorIsThePowerOfTwoRoundedOnce) {
  for (std::size_t j = 0; j < kQuarterToneFactors.size(); ++j) {
    const auto reference = RoundPowerOfTwo(Exponent(j));
    ASSERT_TRUE(reference.trustworthy) << "j = " << j;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(kQuarterToneFactors[j]),
              std::bit_cast<std::uint32_t>(reference.value))
        << "j = " << j << ": table " << std::hexfloat << kQuarterToneFactors[j]
        << ", rounded " << reference.value;
  }
}

// Where the run-time powf rounds differently, a literal rule built on it
// would put the frequencies on that threshold into another note. Reported,
// not failed: the table is what decides.
TEST(PowerTableTest, ReportsWhereTheRunTimePowfDiffers) {
  std::ostringstream differences;
  int count = 0;
  for (std::size_t j = 0; j < kQuarterToneFactors.size(); ++j) {
    // Volatile, so that the compiler cannot fold the call at build time.
    volatile float base = 2.0f;
    volatile float exponent = Exponent(j);
    const float runTime = std::pow(base, exponent);
    if (std::bit_cast<std::uint32_t>(runTime) ==
        std::bit_cast<std::uint32_t>(kQuarterToneFactors[j])) {
      continue;
    }
    ++count;
    differences << " j=" << j << " powf " << std::hexfloat << runTime
                << " table " << kQuarterToneFactors[j] << std::defaultfloat;
  }
  RecordProperty("powf_differences", count);
  if (count != 0) {
    std::cout << "powf differs from the table at" << differences.str() << "\n";
  }
}

}  // namespace
