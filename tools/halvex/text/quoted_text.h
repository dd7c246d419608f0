#ifndef HALVEX_TOOLS_HALVEX_TEXT_QUOTED_TEXT_H_
#define HALVEX_TOOLS_HALVEX_TEXT_QUOTED_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace halvex::tool {

// Code points of a quoted text shown before it is cut.
inline constexpr std::size_t kQuotedLengthLimit = 60;

// `text` in single quotes, safe to show on a terminal: valid UTF-8, with
// control characters, line and paragraph separators and bidirectional
// controls written as escapes ("\n", "\x1B", "\u202E") and "\" as "\\".
// A text of more than kQuotedLengthLimit code points is cut there and
// marked with "..." after the closing quote.
std::string Quoted(std::string_view text);

// `text` with the same escapes, unquoted, cut after `limit` code points and
// then marked with "...".
std::string Escaped(std::string_view text, std::size_t limit);

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_TEXT_QUOTED_TEXT_H_
