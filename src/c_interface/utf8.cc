#include "utf8.h"

#include <cstdint>

#include <halvex/text.h>

namespace halvex::c_interface {
namespace {

// The code point that starts at `text`, and through `size` its length in
// bytes; false for anything but the shortest form of a scalar value.
bool DecodeOne(const unsigned char* text, std::uint32_t& point,
               std::size_t& size) {
  const unsigned char lead = text[0];
  std::uint32_t minimum;
  if (lead < 0x80) {
    point = lead;
    size = 1;
    return true;
  } else if (lead >= 0xC2 && lead < 0xE0) {
    point = lead & 0x1Fu;
    size = 2;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    point = lead & 0x0Fu;
    size = 3;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    point = lead & 0x07u;
    size = 4;
    minimum = 0x10000;
  } else {
    return false;
  }
  // A zero byte is no continuation byte, so the loop stops at the end.
  for (std::size_t i = 1; i < size; ++i) {
    if ((text[i] & 0xC0u) != 0x80u) return false;
    point = (point << 6) | (text[i] & 0x3Fu);
  }
  return point >= minimum && point <= 0x10FFFF &&
         !(point >= 0xD800 && point < 0xE000);
}

}  // namespace

bool Utf8ToUtf16(const char* text, utility::U16String& out) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  std::size_t units = 0;
  for (std::size_t at = 0; bytes[at] != 0;) {
    std::uint32_t point;
    std::size_t size;
    if (!DecodeOne(bytes + at, point, size)) return false;
    units += point >= 0x10000 ? 2 : 1;
    at += size;
  }
  utility::U16String converted;
  converted.reserve(units);
  for (std::size_t at = 0; bytes[at] != 0;) {
    std::uint32_t point = 0;
    std::size_t size = 1;
    DecodeOne(bytes + at, point, size);
    if (point >= 0x10000) {
      point -= 0x10000;
      converted.push_back(static_cast<unsigned short>(0xD800u + (point >> 10)));
      converted.push_back(
          static_cast<unsigned short>(0xDC00u + (point & 0x3FFu)));
    } else {
      converted.push_back(static_cast<unsigned short>(point));
    }
    at += size;
  }
  out.swap(converted);
  return true;
}

std::size_t Utf8Length(const utility::U16String& text) noexcept {
  std::size_t length = 0;
  utility::internal::ForEachUtf8Byte(text,
                                     [&length](std::uint32_t) { ++length; });
  return length;
}

std::size_t EncodeUtf8(const utility::U16String& text, char* out) noexcept {
  char* const start = out;
  utility::internal::ForEachUtf8Byte(text, [&out](std::uint32_t byte) {
    *out++ = static_cast<char>(static_cast<unsigned char>(byte));
  });
  return static_cast<std::size_t>(out - start);
}

}  // namespace halvex::c_interface
