#ifndef HALVEX_TESTING_U16_TEXT_H_
#define HALVEX_TESTING_U16_TEXT_H_

// Conversions between the library's UTF-16 strings and narrow text, for
// inputs and for failure messages.

#include <string>
#include <string_view>

#include <halvex/utility.h>

namespace halvex::testing {

inline utility::U16String Wide(std::string_view text) {
  return pellmar::utility::AsciiToUTF16(text.data(), text.size());
}

// Printable form of a string for failure messages; units above 0x7F as \x.
inline std::string Narrow(const utility::U16String& text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string narrow;
  for (const unsigned short unit : text) {
    if (unit >= 0x20 && unit < 0x7F) {
      narrow += static_cast<char>(unit);
    } else {
      narrow += "\\x";
      for (int shift = 12; shift >= 0; shift -= 4) {
        narrow += kDigits[(unit >> shift) & 0xF];
      }
    }
  }
  return narrow;
}

}  // namespace halvex::testing

#endif  // HALVEX_TESTING_U16_TEXT_H_
