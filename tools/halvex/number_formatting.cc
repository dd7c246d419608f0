/*
 * Writes a float in the fewest characters that read back as the same value, choosing fixed or
 * exponent form by length.
 */
#include "number_formatting.h"

#include <charconv>
#include <stdexcept>
#include <system_error>

namespace halvex::tool {

std::string ShortestText(float value) {
  char text[32];  // the longest, "-1.17549435e-38", takes 15
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  if (error != std::errc()) throw std::length_error("ShortestText");
  return std::string(text, end);
}

}  // namespace halvex::tool
