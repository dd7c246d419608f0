#ifndef HALVEX_TESTING_GUID_PARSE_REFERENCE_H_
#define HALVEX_TESTING_GUID_PARSE_REFERENCE_H_

// A GUID text parsed digit by digit into its four fields, written apart from
// the core library's parse and its Guid type so that it checks them rather
// than repeats them: the reference that the parse is checked and measured
// against.

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace halvex::testing {

// The four fields, all zero for a text that is no GUID.
struct ReferenceGuid {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::array<std::uint8_t, 8> data4{};

  friend bool operator==(const ReferenceGuid&, const ReferenceGuid&) = default;
};

// The value of one hexadecimal digit in either case, or -1; the whole code
// unit counts, so a wide unit whose low byte is a digit is none.
constexpr int ReferenceHexValue(std::uint32_t unit) {
  if (unit >= '0' && unit <= '9') return static_cast<int>(unit - '0');
  if (unit >= 'a' && unit <= 'f') return static_cast<int>(unit - 'a' + 10);
  if (unit >= 'A' && unit <= 'F') return static_cast<int>(unit - 'A' + 10);
  return -1;
}

// Exactly 36 units, hyphens at offsets 8, 13, 18 and 23 and digits
// elsewhere; each digit shifts into the field it belongs to.
template <class Unit>
ReferenceGuid ReferenceGuidParse(const Unit* text, std::size_t length) {
  if (text == nullptr || length != 36) return {};
  ReferenceGuid guid;
  std::size_t tailDigits = 0;
  for (std::size_t offset = 0; offset < 36; ++offset) {
    const std::uint32_t unit =
        static_cast<std::make_unsigned_t<Unit>>(text[offset]);
    if (offset == 8 || offset == 13 || offset == 18 || offset == 23) {
      if (unit != '-') return {};
      continue;
    }
    const int value = ReferenceHexValue(unit);
    if (value < 0) return {};
    const auto digit = static_cast<std::uint32_t>(value);
    if (offset < 8) {
      guid.data1 = guid.data1 * 16 + digit;
    } else if (offset < 13) {
      guid.data2 = static_cast<std::uint16_t>(guid.data2 * 16 + digit);
    } else if (offset < 18) {
      guid.data3 = static_cast<std::uint16_t>(guid.data3 * 16 + digit);
    } else {
      std::uint8_t& byte = guid.data4[tailDigits / 2];
      byte = static_cast<std::uint8_t>(byte * 16 + digit);
      ++tailDigits;
    }
  }
  return guid;
}

}  // namespace halvex::testing

#endif  // HALVEX_TESTING_GUID_PARSE_REFERENCE_H_
