#ifndef PELLMAR_SRC_UTF8_H_
#define PELLMAR_SRC_UTF8_H_

#include <string_view>

#include <pellmar/utility/u16string.h>

namespace pellmar::detail {

// UTF-8 to UTF-16. Each byte that starts no sequence, and each longest
// start of a sequence that cannot be completed (truncated, overlong, a
// surrogate, above U+10FFFF), becomes one U+FFFD.
utility::U16String Utf8ToUtf16(std::string_view text);

}  // namespace pellmar::detail

#endif  // PELLMAR_SRC_UTF8_H_
