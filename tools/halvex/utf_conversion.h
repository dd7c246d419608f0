#ifndef HALVEX_TOOLS_HALVEX_UTF_CONVERSION_H_
#define HALVEX_TOOLS_HALVEX_UTF_CONVERSION_H_

#include <string>
#include <string_view>

#include <halvex/utility.h>

namespace halvex::tool {

// UTF-8 to UTF-16; each invalid or truncated sequence becomes U+FFFD.
utility::U16String FromUtf8(std::string_view text);

// UTF-16 to UTF-8; each lone surrogate becomes U+FFFD, so the result is
// always valid UTF-8.
std::string ToUtf8(const utility::U16String& text);

// `text` with each invalid UTF-8 sequence replaced by U+FFFD, safe to print.
std::string ValidUtf8(std::string_view text);

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_UTF_CONVERSION_H_
