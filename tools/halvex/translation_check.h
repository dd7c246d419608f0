#ifndef HALVEX_TOOLS_HALVEX_TRANSLATION_CHECK_H_
#define HALVEX_TOOLS_HALVEX_TRANSLATION_CHECK_H_

#include <cstddef>
#include <string_view>

namespace halvex::tool {

// The number of the first line of a translation text that the core
// library's Localizer refuses (a line, neither blank nor a "#" comment,
// without "="), counted from 1; 0 when it takes the whole text. The rules
// are the Localizer's: a byte-order mark at the start is skipped, a line
// ends at LF, a CR before it is dropped.
std::size_t FirstMalformedLine(std::string_view text);

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_TRANSLATION_CHECK_H_
