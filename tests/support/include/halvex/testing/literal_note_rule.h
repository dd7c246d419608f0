#ifndef HALVEX_TESTING_LITERAL_NOTE_RULE_H_
#define HALVEX_TESTING_LITERAL_NOTE_RULE_H_

// The note rule written out step by step, with the power function as a
// parameter, and a power of two computed in higher precision to feed it.

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace halvex::testing {

// Octave search over the tops 27.5 .. 28160, then the first quarter-tone
// threshold above the frequency; every comparison a strict float greater-than.
template <class PowerFunction>
int LiteralNoteFromFrequency(float frequency, int* octave,
                             PowerFunction power) {
  float top = 27.5f;
  int index = -1;
  for (;;) {
    if (top > frequency) break;
    ++index;
    top = top + top;
    if (index == 10) {
      if (octave != nullptr) *octave = 10;
      return 0;
    }
  }
  const float base = top * 0.5f;
  for (int j = 1; j <= 24; ++j) {
    const float exponent = static_cast<float>(j) / 24.0f;
    const float factor = power(2.0f, exponent);
    const float threshold = factor * base;
    if (threshold > frequency) {
      if (octave != nullptr) *octave = index;
      return j / 2;
    }
  }
  // Only reached when power(2, 1) is not 2.
  if (octave != nullptr) *octave = index;
  return 12;
}

struct RoundedPower {
  float value;
  // False when the higher-precision result lies too near the midpoint of two
  // floats for its rounding to be trusted.
  bool trustworthy;
};

// 2^exponent computed in long double and rounded once to float.
inline RoundedPower RoundPowerOfTwo(float exponent) {
  const long double exact = std::exp2(static_cast<long double>(exponent));
  const float rounded = static_cast<float>(exact);
  const long double below = std::nextafter(rounded, 0.0f);
  const long double above =
      std::nextafter(rounded, std::numeric_limits<float>::infinity());
  const long double lowerMidpoint = (below + rounded) / 2;
  const long double upperMidpoint = (rounded + above) / 2;
  const long double margin = exact * 0x1p-40L;
  return {rounded, std::numeric_limits<long double>::digits >= 64 &&
                       exact - lowerMidpoint > margin &&
                       upperMidpoint - exact > margin};
}

// A power function for LiteralNoteFromFrequency that answers the rule's 24
// powers of two from RoundPowerOfTwo, computed once.
class ReferencePower {
 public:
  ReferencePower() {
    for (std::size_t j = 0; j < kCount; ++j) {
      exponents_[j] = static_cast<float>(j) / 24.0f;
      values_[j] = RoundPowerOfTwo(exponents_[j]).value;
    }
  }

  float operator()(float base, float exponent) const {
    const long step = std::lround(exponent * 24.0f);
    if (base == 2.0f && step >= 0 && step < static_cast<long>(kCount)) {
      const auto j = static_cast<std::size_t>(step);
      if (exponents_[j] == exponent) return values_[j];
    }
    return static_cast<float>(std::pow(static_cast<long double>(base),
                                       static_cast<long double>(exponent)));
  }

 private:
  static constexpr std::size_t kCount = 25;
  std::array<float, kCount> exponents_{};
  std::array<float, kCount> values_{};
};

}  // namespace halvex::testing

#endif  // HALVEX_TESTING_LITERAL_NOTE_RULE_H_
