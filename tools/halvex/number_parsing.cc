/*
 * Reads a whole text as one number with from_chars; leftover characters or a value out of range
 * give nothing.
 */
#include "number_parsing.h"

#include <charconv>

namespace halvex::tool {
namespace {

template <class Number>
std::optional<Number> Parse(std::string_view text) {
  // from_chars refuses a leading '+', so it is dropped; "+-5" keeps its plus and fails.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-')
    text.remove_prefix(1);
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> ParseReal(std::string_view text) {
  return Parse<double>(text);
}

std::optional<int> ParseInteger(std::string_view text) {
  return Parse<int>(text);
}

}  // namespace halvex::tool
