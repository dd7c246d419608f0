/*
 * Wraps the shared UTF-8 routines for the C interface, turning their end pointers into lengths;
 * decoding fills a local string that is swapped in only on success.
 */
#include "utf8.h"

#include <string_view>

#include <halvex/detail/utf8.h>

namespace halvex::c_interface {

namespace detail = utility::detail;

bool Utf8ToUtf16(const char* text, std::size_t length,
                 utility::U16String& out) {
  // Sized once for the longest answer, then cut to what was written.
  utility::U16String converted(length, 0);
  unsigned short* end = converted.data();
  if (!detail::DecodeUtf8<detail::InvalidUtf8::kRefuse>(
          std::string_view(text, length), end)) {
    return false;
  }
  // `end` now stands past the last unit written: the two bytes of U+00E9 make one unit, so a
  // string of 2 shrinks to 1.
  converted.resize(static_cast<std::size_t>(end - converted.data()));
  out.swap(converted);
  return true;
}

std::size_t Utf8Length(const utility::U16String& text) noexcept {
  return detail::Utf8Length(text.data(), text.size());
}

std::size_t EncodeUtf8(const utility::U16String& text, char* out) noexcept {
  return static_cast<std::size_t>(
      detail::EncodeUtf8(text.data(), text.size(), out) - out);
}

}  // namespace halvex::c_interface
