/*
 * Gives std::basic_string what it needs to hold unsigned short, a type for which the standard
 * provides no character traits. The string works through the traits for each comparison, search,
 * fill and copy of its units, and through STLAllocator for its memory. Most operations take an
 * explicit count, so a zero unit may stand inside a string; only length looks for a terminator.
 * The traits are part of the string's type, so U16String is a different type from a basic_string
 * with other traits.
 */
#ifndef PELLMAR_UTILITY_U16STRING_H_
#define PELLMAR_UTILITY_U16STRING_H_

// No more than the core library promises: a standard basic string of
// unsigned short code units through the STLAllocator, and AsciiToUTF16. The
// traits are its own, under a name that no caller may spell.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <ios>
#include <string>

#include <pellmar/utility/small_block_allocator.h>

namespace pellmar::utility {

struct UnpromisedCharTraits {
  using char_type = unsigned short;
  using int_type = std::uint_least32_t;
  using off_type = std::streamoff;
  using pos_type = std::streampos;
  using state_type = std::mbstate_t;

  // Constexpr, as the loops below are, so these operations can also run in constant expressions.
  static constexpr void assign(char_type& to, const char_type& from) noexcept {
    to = from;
  }
  static constexpr bool eq(char_type a, char_type b) noexcept { return a == b; }
  static constexpr bool lt(char_type a, char_type b) noexcept { return a < b; }

  // Orders by the first unit that differs, as unsigned numbers: {1, 2} against {1, 3} gives -1. A
  // count of zero compares equal.
  static constexpr int compare(const char_type* a, const char_type* b,
                               std::size_t count) noexcept {
    for (std::size_t i = 0; i < count; ++i) {
      if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
  }

  // Needs a terminated, non-null text, since nothing else stops the loop. The terminator is not
  // counted.
  static constexpr std::size_t length(const char_type* text) noexcept {
    std::size_t count = 0;
    while (text[count] != 0) ++count;
    return count;
  }

  // Returns null when no unit matches, which includes a count of zero.
  static constexpr const char_type* find(const char_type* text,
                                         std::size_t count,
                                         const char_type& unit) noexcept {
    for (std::size_t i = 0; i < count; ++i) {
      if (text[i] == unit) return text + i;
    }
    return nullptr;
  }

  // The ranges may overlap here, unlike in copy.
  static char_type* move(char_type* to, const char_type* from,
                         std::size_t count) noexcept {
    // The test for zero keeps memmove from being handed a null pointer for an empty range. The
    // count is in units, so it is scaled to bytes.
    if (count != 0) std::memmove(to, from, count * sizeof(char_type));
    return to;
  }

  static char_type* copy(char_type* to, const char_type* from,
                         std::size_t count) noexcept {
    if (count != 0) std::memcpy(to, from, count * sizeof(char_type));
    return to;
  }

  static constexpr char_type* assign(char_type* to, std::size_t count,
                                     char_type unit) noexcept {
    for (std::size_t i = 0; i < count; ++i) to[i] = unit;
    return to;
  }

  // Lies above FFFF, the largest 16-bit unit, so no real unit can be taken for the end of file.
  static constexpr int_type eof() noexcept { return 0xFFFFFFFFu; }
  // Must return something other than eof, so eof itself becomes 0 and other values pass through.
  static constexpr int_type not_eof(int_type value) noexcept {
    return value == eof() ? 0 : value;
  }
  // Keeps the low 16 bits, so a value that came from to_int_type returns unchanged.
  static constexpr char_type to_char_type(int_type value) noexcept {
    return static_cast<char_type>(value);
  }
  static constexpr int_type to_int_type(char_type unit) noexcept {
    return unit;
  }
  static constexpr bool eq_int_type(int_type a, int_type b) noexcept {
    return a == b;
  }
};

using U16String = std::basic_string<unsigned short, UnpromisedCharTraits,
                                    STLAllocator<unsigned short>>;

U16String AsciiToUTF16(const char* text, std::size_t length);

}  // namespace pellmar::utility

#endif  // PELLMAR_UTILITY_U16STRING_H_
