#ifndef HALVEX_TESTING_GUID_PARSE_REFERENCE_H_
#define HALVEX_TESTING_GUID_PARSE_REFERENCE_H_

// The GUID parse written digit by digit, as the stand-in first had it: the
// reference that the table-driven parse is checked and measured against.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include <pellmar/utility/guid.h>

namespace halvex::testing {

constexpr int ReferenceHexValue(std::uint32_t unit) {
  if (unit >= '0' && unit <= '9') return static_cast<int>(unit - '0');
  if (unit >= 'a' && unit <= 'f') return static_cast<int>(unit - 'a' + 10);
  if (unit >= 'A' && unit <= 'F') return static_cast<int>(unit - 'A' + 10);
  return -1;
}

template <class Unit>
pellmar::utility::Guid ReferenceGuidParse(const Unit* text,
                                          std::size_t length) {
  using pellmar::utility::Guid;
  constexpr std::size_t kTextLength = 36;
  if (text == nullptr || length != kTextLength) return Guid();
  std::uint8_t bytes[16];
  std::size_t digitCount = 0;
  for (std::size_t offset = 0; offset < kTextLength; ++offset) {
    const std::uint32_t unit =
        static_cast<std::make_unsigned_t<Unit>>(text[offset]);
    if (offset == 8 || offset == 13 || offset == 18 || offset == 23) {
      if (unit != '-') return Guid();
      continue;
    }
    const int value = ReferenceHexValue(unit);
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

}  // namespace halvex::testing

#endif  // HALVEX_TESTING_GUID_PARSE_REFERENCE_H_
