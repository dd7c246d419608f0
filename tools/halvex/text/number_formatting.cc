#include "text/number_formatting.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

namespace halvex::tool {
namespace {

std::string ToText(float value, std::chars_format format) {
  // The longest, FLT_MAX in plain decimal, takes 39 digits; the smallest
  // subnormal 47 characters.
  char text[64];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, value, format);
  if (error != std::errc()) throw std::length_error("number text");
  return std::string(text, end);
}

}  // namespace

std::string ShortestText(float value) {
  return ToText(value, std::chars_format::general);
}

std::string PlainText(float value) {
  // The shortest digits, placed without an exponent: the fixed format of
  // to_chars would give every digit of the exact value instead.
  const std::string scientific = ToText(value, std::chars_format::scientific);
  const std::size_t e = scientific.find('e');
  if (e == std::string::npos) return scientific;  // inf, nan
  const bool negative = scientific[0] == '-';
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
    if (scientific[i] != '.') digits += scientific[i];
  }
  // The decimal point stands after `point` digits.
  const long point = std::strtol(scientific.c_str() + e + 1, nullptr, 10) + 1;
  std::string text = negative ? "-" : "";
  if (point <= 0) {
    text += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (static_cast<std::size_t>(point) >= digits.size()) {
    text += digits +
            std::string(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    text += digits.substr(0, static_cast<std::size_t>(point)) + "." +
            digits.substr(static_cast<std::size_t>(point));
  }
  return text;
}

std::string CentsText(double cents, int decimals) {
  const double scaled = cents * std::pow(10.0, decimals);
  const long long rounded = std::llround(scaled);
  std::string digits = std::to_string(rounded < 0 ? -rounded : rounded);
  const auto width = static_cast<std::size_t>(decimals) + 1;
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  if (decimals > 0) {
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
  }
  return (rounded < 0 ? "-" : "+") + digits;
}

nlohmann::json JsonNumber(float value) {
  if (!std::isfinite(value)) return nullptr;
  // The double nearest to the float's shortest text is what the JSON
  // writer, which writes doubles in their shortest form, shows as that text.
  const std::string text = ShortestText(value);
  double shown = 0;
  std::from_chars(text.data(), text.data() + text.size(), shown);
  constexpr double kExactIntegers = 1e15;
  const bool whole = std::trunc(shown) == shown &&
                     std::fabs(shown) < kExactIntegers &&
                     !(shown == 0 && std::signbit(shown));
  if (whole) return static_cast<std::int64_t>(shown);
  return shown;
}

}  // namespace halvex::tool
