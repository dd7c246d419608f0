#include "utf8.h"

#include <cstdint>
#include <cstring>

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

bool Utf8ToUtf16(const char* text, std::size_t length,
                 utility::U16String& out) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  // No character takes more code units than bytes, so the string is sized
  // once and cut to what the pass wrote.
  utility::U16String converted(length, 0);
  unsigned short* const start = converted.data();
  unsigned short* unit = start;
  std::size_t at = 0;
  // Runs of ASCII, the common case, a chunk at a time: tested as two words,
  // and widened by a loop of a fixed count over a copy that the output
  // cannot alias, which the compiler vectorises.
  constexpr std::size_t kChunk = 16;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  while (length - at >= kChunk) {
    unsigned char chunk[kChunk];
    std::memcpy(chunk, bytes + at, kChunk);
    std::uint64_t words[kChunk / 8];
    std::memcpy(words, chunk, kChunk);
    if (((words[0] | words[1]) & kHighBits) != 0) break;
    unsigned short wide[kChunk];
    for (std::size_t i = 0; i < kChunk; ++i) wide[i] = chunk[i];
    std::memcpy(unit, wide, sizeof wide);
    at += kChunk;
    unit += kChunk;
  }
  while (at < length) {
    if (bytes[at] < 0x80) {
      *unit++ = bytes[at++];
      continue;
    }
    std::uint32_t point;
    std::size_t size;
    if (!DecodeOne(bytes + at, point, size)) return false;
    if (point >= 0x10000) {
      point -= 0x10000;
      *unit++ = static_cast<unsigned short>(0xD800u + (point >> 10));
      *unit++ = static_cast<unsigned short>(0xDC00u + (point & 0x3FFu));
    } else {
      *unit++ = static_cast<unsigned short>(point);
    }
    at += size;
  }
  converted.resize(static_cast<std::size_t>(unit - start));
  out.swap(converted);
  return true;
}

// Text without surrogates is counted, and ASCII text written, by loops
// without a branch inside, which the compiler vectorises; the one walk of
// ToUtf8 takes the rest.

std::size_t Utf8Length(const utility::U16String& text) noexcept {
  // Each unit takes one byte, one more from U+0080, one more from U+0800.
  const unsigned short* const units = text.data();
  const std::size_t size = text.size();
  std::size_t length = size;
  unsigned short surrogates = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned short unit = units[i];
    length += static_cast<std::size_t>(unit >= 0x80) +
              static_cast<std::size_t>(unit >= 0x800);
    surrogates |= static_cast<unsigned short>((unit & 0xF800u) == 0xD800u);
  }
  if (surrogates == 0) return length;
  length = 0;
  utility::internal::ForEachUtf8Byte(text,
                                     [&length](std::uint32_t) { ++length; });
  return length;
}

std::size_t EncodeUtf8(const utility::U16String& text, char* out) noexcept {
  unsigned short any = 0;
  for (const unsigned short unit : text) any |= unit;
  if (any < 0x80) {
    // ASCII: a byte for each unit.
    const unsigned short* const units = text.data();
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
      out[i] = static_cast<char>(units[i]);
    }
    return size;
  }
  char* const start = out;
  utility::internal::ForEachUtf8Byte(text, [&out](std::uint32_t byte) {
    *out++ = static_cast<char>(static_cast<unsigned char>(byte));
  });
  return static_cast<std::size_t>(out - start);
}

}  // namespace halvex::c_interface
