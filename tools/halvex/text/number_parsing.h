#ifndef HALVEX_TOOLS_HALVEX_TEXT_NUMBER_PARSING_H_
#define HALVEX_TOOLS_HALVEX_TEXT_NUMBER_PARSING_H_

#include <optional>
#include <string_view>

namespace halvex::tool {

// The whole of `text` as a real number, or nothing. Decimal and exponent
// forms with an optional sign, "inf", "infinity" and "nan" in any case are
// numbers; surrounding blanks are not allowed. A number beyond the type's
// range becomes the value it rounds to, as strtod gives it: infinity, zero or
// a subnormal, with its sign.
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

// What a text is as a whole number.
enum class WholeNumber { kValid, kNotWhole, kOutOfRange };

struct ParsedInteger {
  WholeNumber kind;
  int value;  // 0 unless `kind` is kValid
};

// The whole of `text` as decimal digits with an optional sign.
ParsedInteger ParseInteger(std::string_view text);

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_TEXT_NUMBER_PARSING_H_
