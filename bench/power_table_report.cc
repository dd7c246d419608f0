// Prints each j where the run-time powf(2, j / 24) rounds otherwise than the
// fixed quarter-tone table. A rule built on that powf would put the
// frequencies on those thresholds into another note; the table decides, so
// a difference is news about the platform, not a fault.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "notes/power_table.h"

namespace {

using halvex::notes::kQuarterToneFactors;

bool SameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

}  // namespace

int main() {
  int differences = 0;
  for (std::size_t j = 0; j < kQuarterToneFactors.size(); ++j) {
    // Volatile, so that the compiler cannot fold the call at build time.
    volatile float base = 2.0f;
    volatile float exponent = static_cast<float>(j) / 24.0f;
    const float runTime = std::pow(base, exponent);
    if (SameBits(runTime, kQuarterToneFactors[j])) continue;
    ++differences;
    if (std::printf("j=%zu powf %a table %a\n", j, static_cast<double>(runTime),
                    static_cast<double>(kQuarterToneFactors[j])) < 0) {
      return 1;
    }
  }
  if (std::printf("powf differs from the table at %d of %zu factors\n",
                  differences, kQuarterToneFactors.size()) < 0 ||
      std::fflush(stdout) != 0) {
    return 1;
  }
  return 0;
}
