#ifndef HALVEX_TOOLS_HALVEX_NUMBER_PARSING_H_
#define HALVEX_TOOLS_HALVEX_NUMBER_PARSING_H_

#include <optional>
#include <string_view>

namespace halvex::tool {

// The whole of `text` as a number, or nothing. Decimal and exponent forms,
// "inf" and "nan" are numbers; surrounding blanks are not allowed.
std::optional<double> ParseReal(std::string_view text);
std::optional<int> ParseInteger(std::string_view text);

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_NUMBER_PARSING_H_
