#ifndef PELLMAR_SRC_UTF8_H_
#define PELLMAR_SRC_UTF8_H_

#include <string_view>

#include <pellmar/utility/u16string.h>

namespace pellmar::detail {

// UTF-8 to UTF-16; each invalid or truncated sequence becomes U+FFFD.
utility::U16String Utf8ToUtf16(std::string_view text);

}  // namespace pellmar::detail

#endif  // PELLMAR_SRC_UTF8_H_
