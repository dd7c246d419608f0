/*
 * Converts GUIDs between their 36-character text and their four fields. Both StringToGUID
 * overloads go through one Parse template, which checks length and hyphens, looks every digit up
 * in a table built at compile time, and judges all digits together at the end. AsString works the
 * other way, writing digits over a text prefilled with hyphens. Neither direction depends on the
 * machine's byte order, since fields are built and split by shifts.
 */
#include "pellmar/utility/guid.h"

#include <array>
#include <type_traits>

#if defined(PELLMAR_WITH_CONTROLS)
#include <atomic>

#include <pellmar/controls.h>
#endif

namespace pellmar::utility {
namespace {

constexpr std::size_t kTextLength = 36;

constexpr bool IsHyphenOffset(std::size_t offset) {
  return offset == 8 || offset == 13 || offset == 18 || offset == 23;
}

// Any value with a bit above the low four would do: Parse relies on that to tell it from the
// digits 0 to 15.
constexpr std::uint8_t kNotADigit = 0xFF;

// The value of each byte as a hexadecimal digit in either case.
constexpr std::array<std::uint8_t, 256> kDigitValues = [] {
  std::array<std::uint8_t, 256> values{};
  for (std::size_t unit = 0; unit < values.size(); ++unit) {
    if (unit >= '0' && unit <= '9') {
      values[unit] = static_cast<std::uint8_t>(unit - '0');
    } else if (unit >= 'a' && unit <= 'f') {
      values[unit] = static_cast<std::uint8_t>(unit - 'a' + 10);
    } else if (unit >= 'A' && unit <= 'F') {
      values[unit] = static_cast<std::uint8_t>(unit - 'A' + 10);
    } else {
      values[unit] = kNotADigit;
    }
  }
  return values;
}();

// Where the two digits of each of the 16 bytes begin.
constexpr std::array<std::uint8_t, 16> kByteOffsets = {
    0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};

// The whole code unit is examined: a wide unit whose low byte is a digit is
// no digit.
constexpr std::uint8_t DigitValue(unsigned char unit) {
  return kDigitValues[unit];
}
// Without the range check a wide unit such as 0x0141 would index past the 256 entries.
constexpr std::uint8_t DigitValue(unsigned short unit) {
  return unit < kDigitValues.size() ? kDigitValues[unit] : kNotADigit;
}

template <class Unit>
Guid Parse(const Unit* text, std::size_t length) {
  if (text == nullptr || length != kTextLength) return Guid();
  if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') {
    return Guid();
  }
  using Code = std::make_unsigned_t<Unit>;
  std::uint8_t bytes[16];
  // Collects the bits of all 32 digit values, so one test after the loop replaces a branch per
  // digit.
  unsigned seen = 0;
  for (std::size_t i = 0; i < kByteOffsets.size(); ++i) {
    const unsigned high = DigitValue(static_cast<Code>(text[kByteOffsets[i]]));
    const unsigned low =
        DigitValue(static_cast<Code>(text[kByteOffsets[i] + 1]));
    seen |= high | low;
    // For "7F" high is 7 and low is 15, giving 0x7F. A bad digit leaves a meaningless byte here,
    // which the test below discards.
    bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  // Real digits never set a bit above 0xF, while a single kNotADigit raises seen to 0xFF.
  if (seen > 0xF) return Guid();
  const std::uint32_t data1 = (std::uint32_t{bytes[0]} << 24) |
                              (std::uint32_t{bytes[1]} << 16) |
                              (std::uint32_t{bytes[2]} << 8) | bytes[3];
  const auto data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
  const auto data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
  Guid::Tail data4;
  for (std::size_t i = 0; i < data4.size(); ++i) data4[i] = bytes[8 + i];
  return Guid(data1, data2, data3, data4);
}

#if defined(PELLMAR_WITH_CONTROLS)
std::atomic<bool> lowerCaseText{false};
#endif

const char* HexDigits() {
#if defined(PELLMAR_WITH_CONTROLS)
  if (lowerCaseText.load(std::memory_order_relaxed)) return "0123456789abcdef";
#endif
  return "0123456789ABCDEF";
}

}  // namespace

Guid Guid::StringToGUID(const char* text, std::size_t length) noexcept {
  return Parse(text, length);
}

Guid Guid::StringToGUID(const U16String& text) noexcept {
  return Parse(text.data(), text.size());
}

U16String Guid::AsString() const {
  // Fetched once, so that one text keeps one letter case even if the switch changes meanwhile.
  const char* const hexDigits = HexDigits();
  U16String text(kTextLength, '-');
  std::size_t offset = 0;
  // Writes the lowest `digits` hexadecimal digits of value, highest first: for 8 digits the shift
  // runs from 28 down to 0. Stepping over a hyphen offset leaves the prefilled '-' standing, so
  // after data1_ ends at offset 7 the next digit lands at 9.
  auto put = [&](std::uint64_t value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
      if (IsHyphenOffset(offset)) ++offset;
      text[offset++] =
          static_cast<unsigned char>(hexDigits[(value >> shift) & 0xF]);
    }
  };
  put(data1_, 8);
  put(data2_, 4);
  put(data3_, 4);
  for (std::uint8_t byte : data4_) put(byte, 2);
  return text;
}

}  // namespace pellmar::utility

#if defined(PELLMAR_WITH_CONTROLS)
namespace pellmar::controls {

void WriteGuidsInLowerCase(bool on) { utility::lowerCaseText.store(on); }

}  // namespace pellmar::controls
#endif
