#ifndef HALVEX_TOOLS_HALVEX_TEXT_TRANSLATION_CHECK_H_
#define HALVEX_TOOLS_HALVEX_TEXT_TRANSLATION_CHECK_H_

#include <cstddef>
#include <string_view>

namespace halvex::tool {

enum class LineFault {
  kNone,
  kNoEquals,  // neither blank nor a "#" comment, and without "="
  kNul,       // a NUL character, which would reach the answers as it is
};

struct MalformedLine {
  std::size_t number;  // counted from 1; 0 with kNone
  LineFault fault;
};

// The first line of a translation text that the tool refuses: one that the
// core library's Localizer refuses (kNoEquals), or one with a NUL, which the
// Localizer takes. The rules are the Localizer's: a byte-order mark at the
// start is skipped, a line ends at LF, a CR before it is dropped.
MalformedLine FirstMalformedLine(std::string_view text);

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_TEXT_TRANSLATION_CHECK_H_
