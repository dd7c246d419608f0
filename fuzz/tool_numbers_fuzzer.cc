// Feeds arbitrary text to the tool's number parsing and checks each answer
// against the C library's own reading of the same text: what parses as a
// real number reads alike with strtod and strtof, what parses as a whole
// number reads alike with strtoll, and the shortest text of every float
// reads back as that float.

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "text/number_formatting.h"
#include "text/number_parsing.h"

namespace {

using halvex::tool::ParseDouble;
using halvex::tool::ParseFloat;
using halvex::tool::ParseInteger;
using halvex::tool::ShortestText;
using halvex::tool::WholeNumber;

void Require(bool passed, const char* what) {
  if (passed) return;
  std::fprintf(stderr, "check failed: %s\n", what);
  std::abort();
}

template <class Real>
bool SameValue(Real a, Real b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

// strtod and friends stop at a NUL and skip leading blanks, which the
// tool's parsing refuses; only texts without either are compared.
bool ComparableWithTheCLibrary(const std::string& text) {
  return text.find('\0') == std::string::npos &&
         (text.empty() || !std::isspace(static_cast<unsigned char>(text[0])));
}

void CheckReals(const std::string& text) {
  const std::optional<double> asDouble = ParseDouble(text);
  const std::optional<float> asFloat = ParseFloat(text);
  Require(asDouble.has_value() == asFloat.has_value(),
          "the double and the float parse accept the same texts");
  if (!asDouble) return;
  Require(ComparableWithTheCLibrary(text), "no NUL or leading blank parses");
  char* end = nullptr;
  const double strtodValue = std::strtod(text.c_str(), &end);
  Require(end == text.c_str() + text.size(), "strtod reads the whole text");
  Require(SameValue(*asDouble, strtodValue), "the double strtod gives");
  const float strtofValue = std::strtof(text.c_str(), &end);
  Require(SameValue(*asFloat, strtofValue), "the float strtof gives");
  Require(SameValue(*ParseFloat(ShortestText(*asFloat)), *asFloat),
          "the shortest text reads back as the same float");
}

void CheckInteger(const std::string& text) {
  const auto parsed = ParseInteger(text);
  if (parsed.kind == WholeNumber::kNotWhole) {
    Require(parsed.value == 0, "no value without a number");
    return;
  }
  Require(ComparableWithTheCLibrary(text), "no NUL or leading blank parses");
  Require(text.find_first_not_of("+-0123456789") == std::string::npos,
          "a whole number is digits and a sign");
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  Require(end == text.c_str() + text.size(), "strtoll reads the whole text");
  const bool fits = errno != ERANGE &&
                    value >= std::numeric_limits<int>::min() &&
                    value <= std::numeric_limits<int>::max();
  if (parsed.kind == WholeNumber::kValid) {
    Require(fits && parsed.value == value, "the value strtoll gives");
  } else {
    Require(!fits && parsed.value == 0, "out of range where strtoll says so");
  }
}

void CheckFloatBits(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(float)) return;
  float value;
  std::memcpy(&value, data, sizeof value);
  const std::optional<float> back = ParseFloat(ShortestText(value));
  Require(back.has_value(), "the shortest text of a float parses");
  Require(SameValue(*back, value), "and reads back as the same float");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckReals(text);
  CheckInteger(text);
  CheckFloatBits(data, size);
  return 0;
}
