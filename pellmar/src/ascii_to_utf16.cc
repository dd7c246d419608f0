/*
 * Widens each byte to one UTF-16 unit through unsigned char, so 0xE9 becomes 0x00E9, not 0xFFE9.
 */
#include <pellmar/utility/u16string.h>

namespace pellmar::utility {

U16String AsciiToUTF16(const char* text, std::size_t length) {
  U16String wide(length, 0);
  for (std::size_t i = 0; i < length; ++i) {
    wide[i] = static_cast<unsigned char>(text[i]);
  }
  return wide;
}

}  // namespace pellmar::utility
