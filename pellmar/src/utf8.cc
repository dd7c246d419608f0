#include "utf8.h"

#include <cstdint>

namespace pellmar::detail {
namespace {

constexpr unsigned short kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

utility::U16String Utf8ToUtf16(std::string_view text) {
  utility::U16String wide;
  wide.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t point = 0;
    std::uint32_t smallest = 0;
    if (lead < 0x80) {
      length = 1, point = lead;
    } else if (lead >= 0xC2 && lead < 0xE0) {
      length = 2, point = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      length = 3, point = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF5) {
      length = 4, point = lead & 0x07, smallest = 0x10000;
    }
    std::size_t taken = 1;
    while (length != 0 && taken < length && i + taken < text.size() &&
           IsContinuation(static_cast<unsigned char>(text[i + taken]))) {
      point =
          (point << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3F);
      ++taken;
    }
    const bool valid = length != 0 && taken == length && point >= smallest &&
                       point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF);
    if (!valid) {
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
