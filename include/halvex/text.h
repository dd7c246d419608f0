#ifndef HALVEX_TEXT_H_
#define HALVEX_TEXT_H_

// Text for printing: Halvex answers in UTF-16, terminals and files mostly
// want UTF-8. Header-only, so it adds nothing to the shared library.

#include <cstddef>
#include <cstdint>
#include <string>

#include <halvex/utility.h>

namespace halvex::utility {

namespace internal {

// Calls `put` with each byte of `text` in UTF-8, as ToUtf8 gives them: for
// the C interface too, which writes them into a caller's buffer.
template <class Put>
void ForEachUtf8Byte(const U16String& text, Put put) {
  constexpr std::uint32_t kReplacement = 0xFFFD;
  const auto isHigh = [](std::uint32_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
  };
  const auto isLow = [](std::uint32_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
  };
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size; ++i) {
    std::uint32_t point = static_cast<std::uint32_t>(text[i]) & 0xFFFFu;
    if (isHigh(point) && i + 1 < size &&
        isLow(static_cast<std::uint32_t>(text[i + 1]) & 0xFFFFu)) {
      const std::uint32_t low =
          static_cast<std::uint32_t>(text[i + 1]) & 0xFFFFu;
      point = 0x10000u + ((point - 0xD800u) << 10) + (low - 0xDC00u);
      ++i;
    } else if (isHigh(point) || isLow(point)) {
      point = kReplacement;
    }
    if (point < 0x80) {
      put(point);
    } else if (point < 0x800) {
      put(0xC0u | (point >> 6));
      put(0x80u | (point & 0x3Fu));
    } else if (point < 0x10000) {
      put(0xE0u | (point >> 12));
      put(0x80u | ((point >> 6) & 0x3Fu));
      put(0x80u | (point & 0x3Fu));
    } else {
      put(0xF0u | (point >> 18));
      put(0x80u | ((point >> 12) & 0x3Fu));
      put(0x80u | ((point >> 6) & 0x3Fu));
      put(0x80u | (point & 0x3Fu));
    }
  }
}

}  // namespace internal

// `text` in UTF-8. A surrogate pair becomes its one code point; a lone
// surrogate, high or low, becomes U+FFFD, so the result is always valid
// UTF-8. Every other code unit, U+0000 included, is kept. Reads only the
// string's size and code units, whatever core library provides U16String.
// Throws std::bad_alloc when the allocator fails.
inline std::string ToUtf8(const U16String& text) {
  std::string out;
  out.reserve(text.size());
  internal::ForEachUtf8Byte(text, [&out](std::uint32_t byte) {
    out.push_back(static_cast<char>(static_cast<unsigned char>(byte)));
  });
  return out;
}

}  // namespace halvex::utility

#endif  // HALVEX_TEXT_H_
