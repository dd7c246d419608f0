#ifndef HALVEX_TEXT_H_
#define HALVEX_TEXT_H_

// Text for printing: Halvex answers in UTF-16, terminals and files mostly
// want UTF-8. Header-only, so it adds nothing to the shared library.

#include <string>

#include <halvex/detail/utf8.h>
#include <halvex/utility.h>

namespace halvex::utility {

// `text` in UTF-8. A surrogate pair becomes its one code point; a lone
// surrogate, high or low, becomes U+FFFD, so the result is always valid
// UTF-8. Every other code unit, U+0000 included, is kept. Reads only the
// string's size and code units, whatever core library provides U16String.
// Throws std::bad_alloc when the allocator fails.
inline std::string ToUtf8(const U16String& text) {
  std::string out(detail::Utf8Length(text.data(), text.size()), '\0');
  detail::EncodeUtf8(text.data(), text.size(), out.data());
  return out;
}

}  // namespace halvex::utility

#endif  // HALVEX_TEXT_H_
