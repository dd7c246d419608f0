#ifndef HALVEX_TOOLS_HALVEX_UTF_CONVERSION_H_
#define HALVEX_TOOLS_HALVEX_UTF_CONVERSION_H_

#include <string>
#include <string_view>

#include <halvex/utility.h>

namespace halvex::tool {

// UTF-8 to UTF-16; each invalid or truncated sequence becomes U+FFFD.
utility::U16String FromUtf8(std::string_view text);

// `text` with each invalid UTF-8 sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_UTF_CONVERSION_H_
