#include "utf8.h"

#include <cstdint>

namespace pellmar::detail {
namespace {

constexpr unsigned short kReplacement = 0xFFFD;

struct Lead {
  std::size_t length;  // 0: the byte starts no sequence
  std::uint32_t bits;
  // The range of the second byte: narrower after E0, ED, F0 and F4, which
  // keeps out overlong forms, surrogates and points above U+10FFFF.
  unsigned char low;
  unsigned char high;
};

Lead ReadLead(unsigned char byte) {
  if (byte < 0x80) return {1, byte, 0, 0};
  if (byte >= 0xC2 && byte <= 0xDF) return {2, byte & 0x1Fu, 0x80, 0xBF};
  if (byte == 0xE0) return {3, 0, 0xA0, 0xBF};
  if (byte == 0xED) return {3, 0x0D, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {3, byte & 0x0Fu, 0x80, 0xBF};
  if (byte == 0xF0) return {4, 0, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, byte & 0x07u, 0x80, 0xBF};
  if (byte == 0xF4) return {4, 4, 0x80, 0x8F};
  return {0, 0, 0, 0};
}

}  // namespace

// Each maximal part of a sequence that cannot go on, or a byte that starts
// none, becomes one U+FFFD, and decoding resumes at the byte that broke it:
// a bad byte never swallows the valid text after it.
utility::U16String Utf8ToUtf16(std::string_view text) {
  utility::U16String wide;
  wide.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const Lead lead = ReadLead(static_cast<unsigned char>(text[i]));
    std::uint32_t point = lead.bits;
    std::size_t taken = 1;
    while (taken < lead.length && i + taken < text.size()) {
      const auto unit = static_cast<unsigned char>(text[i + taken]);
      const unsigned char low = taken == 1 ? lead.low : 0x80;
      const unsigned char high = taken == 1 ? lead.high : 0xBF;
      if (unit < low || unit > high) break;
      point = (point << 6) | (unit & 0x3Fu);
      ++taken;
    }
    if (lead.length == 0 || taken != lead.length) {
      wide.push_back(kReplacement);
    } else if (point >= 0x10000) {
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

}  // namespace pellmar::detail
