/*
 * Reads a whole text as a double, float or int, and accepts it only when from_chars stops at its
 * very end. Real numbers beyond the type's range are rounded by strtod or strtof, while integers
 * beyond int are reported as a kind of their own.
 */
#include "text/number_parsing.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace halvex::tool {
namespace {

// from_chars reads no leading '+', which users write.
std::string_view WithoutPlus(std::string_view text) {
  // The second character matters because "+-5" without its plus would read as -5.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') {
    text.remove_prefix(1);
  }
  return text;
}

// The unnamed second parameter only selects the overload, so that a float is rounded once by
// strtof and not by way of double.
double RoundedFromText(const std::string& text, double) {
  return std::strtod(text.c_str(), nullptr);
}
float RoundedFromText(const std::string& text, float) {
  return std::strtof(text.c_str(), nullptr);
}

template <class Real>
std::optional<Real> ParseReal(std::string_view text) {
  text = WithoutPlus(text);
  if (text.empty()) return std::nullopt;
  Real value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (stop != end) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    // from_chars has checked the whole text as a decimal number, which
    // strtod reads alike in the C locale the tool runs in.
    return RoundedFromText(std::string(text), Real{});
  }
  if (error != std::errc()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> ParseDouble(std::string_view text) {
  return ParseReal<double>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
  return ParseReal<float>(text);
}

ParsedInteger ParseInteger(std::string_view text) {
  text = WithoutPlus(text);
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Tested before the range, so "99999999999x" is not whole, while "99999999999" is out of range.
  if (text.empty() || stop != end) return {WholeNumber::kNotWhole, 0};
  if (error == std::errc::result_out_of_range) {
    return {WholeNumber::kOutOfRange, 0};
  }
  if (error != std::errc()) return {WholeNumber::kNotWhole, 0};
  return {WholeNumber::kValid, value};
}

}  // namespace halvex::tool
