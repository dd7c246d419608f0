/*
 * Turns UTF-8 into UTF-16 one sequence at a time, and cleans UTF-8 by sending it through that
 * decoder and back. A bad sequence does not stop the conversion: it yields one U+FFFD and decoding
 * resumes after the bytes it used. ValidUtf8 therefore takes its replacement rules from FromUtf8.
 */
#include "utf_conversion.h"

#include <cstdint>

#include <halvex/text.h>

namespace halvex::tool {
namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
bool IsHighSurrogate(std::uint32_t unit) {
  return unit >= 0xD800 && unit < 0xDC00;
}
bool IsLowSurrogate(std::uint32_t unit) {
  return unit >= 0xDC00 && unit < 0xE000;
}

}  // namespace

utility::U16String FromUtf8(std::string_view text) {
  utility::U16String wide;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t point = 0;
    std::uint32_t smallest = 0;
    if (lead < 0x80) {
      length = 1, point = lead;
    } else if (lead >= 0xC2 && lead < 0xE0) {
      length = 2, point = lead & 0x1Fu, smallest = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      length = 3, point = lead & 0x0Fu, smallest = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF5) {
      length = 4, point = lead & 0x07u, smallest = 0x10000;
    }
    // Starts at 1 so that a byte that cannot lead a sequence is still consumed and the loop
    // advances. E2 82 41 stops with 2 taken: one U+FFFD, then 41 is read afresh as "A".
    std::size_t taken = 1;
    while (length != 0 && taken < length && i + taken < text.size() &&
           IsContinuation(static_cast<unsigned char>(text[i + taken]))) {
      point =
          (point << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3Fu);
      ++taken;
    }
    // The lower bound rejects overlong forms: E0 80 80 decodes to 0, below 0x800.
    const bool valid = length != 0 && taken == length && point >= smallest &&
                       point <= 0x10FFFF && !IsHighSurrogate(point) &&
                       !IsLowSurrogate(point);
    if (!valid) point = kReplacement;
    if (point >= 0x10000) {
      // F0 9F 98 80 gives 0x1F600; less 0x10000 that is 0xF600, split into D83D and DE00.
      point -= 0x10000;
      wide.push_back(static_cast<unsigned short>(0xD800 | (point >> 10)));
      wide.push_back(static_cast<unsigned short>(0xDC00 | (point & 0x3FF)));
    } else {
      wide.push_back(static_cast<unsigned short>(point));
    }
    i += taken;
  }
  return wide;
}

std::string ValidUtf8(std::string_view text) {
  return utility::ToUtf8(FromUtf8(text));
}

}  // namespace halvex::tool
