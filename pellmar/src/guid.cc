#include "pellmar/utility/guid.h"

#include <type_traits>

namespace pellmar::utility {
namespace {

constexpr std::size_t kTextLength = 36;

constexpr bool IsHyphenOffset(std::size_t offset) {
  return offset == 8 || offset == 13 || offset == 18 || offset == 23;
}

// -1 for anything but 0-9, a-f and A-F; the whole code unit is examined.
constexpr int HexValue(std::uint32_t unit) {
  if (unit >= '0' && unit <= '9') return static_cast<int>(unit - '0');
  if (unit >= 'a' && unit <= 'f') return static_cast<int>(unit - 'a' + 10);
  if (unit >= 'A' && unit <= 'F') return static_cast<int>(unit - 'A' + 10);
  return -1;
}

template <class Unit>
Guid Parse(const Unit* text, std::size_t length) {
  if (text == nullptr || length != kTextLength) return Guid();
  std::uint8_t bytes[16];
  std::size_t digitCount = 0;
  for (std::size_t offset = 0; offset < kTextLength; ++offset) {
    const std::uint32_t unit =
        static_cast<std::make_unsigned_t<Unit>>(text[offset]);
    if (IsHyphenOffset(offset)) {
      if (unit != '-') return Guid();
      continue;
    }
    const int value = HexValue(unit);
    if (value < 0) return Guid();
    if (digitCount % 2 == 0) {
      bytes[digitCount / 2] = static_cast<std::uint8_t>(value << 4);
    } else {
      bytes[digitCount / 2] |= static_cast<std::uint8_t>(value);
    }
    ++digitCount;
  }
  const std::uint32_t data1 = (std::uint32_t{bytes[0]} << 24) |
                              (std::uint32_t{bytes[1]} << 16) |
                              (std::uint32_t{bytes[2]} << 8) | bytes[3];
  const auto data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
  const auto data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
  Guid::Tail data4;
  for (std::size_t i = 0; i < data4.size(); ++i) data4[i] = bytes[8 + i];
  return Guid(data1, data2, data3, data4);
}

}  // namespace

Guid Guid::StringToGUID(const char* text, std::size_t length) noexcept {
  return Parse(text, length);
}

Guid Guid::StringToGUID(const U16String& text) noexcept {
  return Parse(text.data(), text.size());
}

U16String Guid::AsString() const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  U16String text(kTextLength, '-');
  std::size_t offset = 0;
  auto put = [&](std::uint64_t value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
      if (IsHyphenOffset(offset)) ++offset;
      text[offset++] =
          static_cast<unsigned char>(kDigits[(value >> shift) & 0xF]);
    }
  };
  put(data1_, 8);
  put(data2_, 4);
  put(data3_, 4);
  for (std::uint8_t byte : data4_) put(byte, 2);
  return text;
}

}  // namespace pellmar::utility
