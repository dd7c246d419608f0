#ifndef HALVEX_TOOLS_HALVEX_TEXT_UTF_CONVERSION_H_
#define HALVEX_TOOLS_HALVEX_TEXT_UTF_CONVERSION_H_

#include <string>
#include <string_view>

#include <halvex/utility.h>

namespace halvex::tool {

// Each maximal subpart of ill-formed UTF-8 becomes one U+FFFD (the kReplace
// mode of <halvex/detail/utf8.h>), as the core library's stand-in reads
// translations, so the tool shows the same text for the same bytes.

// UTF-8 to UTF-16.
utility::U16String FromUtf8(std::string_view text);

// `text` as valid UTF-8.
std::string ValidUtf8(std::string_view text);

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_TEXT_UTF_CONVERSION_H_
