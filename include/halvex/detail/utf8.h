#ifndef HALVEX_DETAIL_UTF8_H_
#define HALVEX_DETAIL_UTF8_H_

// Halvex's own UTF-8 <-> UTF-16 conversion, shared by ToUtf8, the C
// interface and the tool. Not part of the public interface: it is installed
// only because ToUtf8 is inline, and may change in any release.
//
// UTF-16 to UTF-8 turns a surrogate pair into its code point and a lone
// surrogate into U+FFFD, so what it writes is always valid UTF-8.
//
// UTF-8 to UTF-16 takes ill-formed input in one of two ways:
// - InvalidUtf8::kRefuse fails at the first byte that is not part of the
//   shortest form of a scalar value: a stray continuation byte, C0, C1 or
//   F5 to FF, an overlong form, a surrogate (ED A0 to ED BF), a code point
//   above U+10FFFF (F4 90 and up) or a sequence cut short. For text that
//   must be exact, such as the C interface's arguments.
// - InvalidUtf8::kReplace writes one U+FFFD for each maximal subpart, the
//   practice of the Unicode standard and of the core library's stand-in: a
//   byte that starts no sequence, or the longest start of a sequence that
//   could still have been completed, becomes one U+FFFD, and reading goes on
//   at the byte that broke it. So E0 80 AF gives three (no sequence goes
//   on from E0 to 80), E2 99 41 gives U+FFFD then "A", and a bad byte never
//   swallows the valid text after it. For text shown back to a user, as the
//   tool does.
// Either way the UTF-16 is valid and has no more code units than the input
// has bytes, so a caller can size its output once.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace halvex::utility::detail {

// The hot templates are declared inline as well: GCC then inlines them into
// the C interface's calls, as it would not for a template alone.

inline constexpr std::uint32_t kReplacementCharacter = 0xFFFD;

// The UTF-8 bytes that EncodeUtf8 writes for `size` code units at `units`.
template <class Unit>
inline std::size_t Utf8Length(const Unit* units, std::size_t size) noexcept {
  static_assert(sizeof(Unit) == 2 && std::is_unsigned_v<Unit>);
  // A unit takes one byte, one more from U+0080 and one more from U+0800,
  // which a loop without a branch counts; a lone surrogate is then right
  // (U+FFFD is three bytes too), and a pair takes four bytes, not six.
  // Counted in code units' own width, which the compiler vectorises best.
  std::size_t length = size;
  Unit surrogates = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const Unit unit = units[i];
    length += static_cast<std::size_t>(unit >= 0x80) +
              static_cast<std::size_t>(unit >= 0x800);
    surrogates |= static_cast<Unit>((unit & 0xF800u) == 0xD800u);
  }
  if (surrogates == 0) return length;
  for (std::size_t i = 0; i + 1 < size; ++i) {
    if ((units[i] & 0xFC00u) == 0xD800u &&
        (units[i + 1] & 0xFC00u) == 0xDC00u) {
      length -= 2;
      ++i;
    }
  }
  return length;
}

// Writes the UTF-8 of `size` code units at `units` through `out`, a char
// output iterator, and answers where it ended.
template <class Unit, class Out>
inline Out EncodeUtf8(const Unit* units, std::size_t size, Out out) {
  static_assert(sizeof(Unit) == 2 && std::is_unsigned_v<Unit>);
  Unit any = 0;
  for (std::size_t i = 0; i < size; ++i) any |= units[i];
  if (any < 0x80) {
    for (std::size_t i = 0; i < size; ++i) *out++ = static_cast<char>(units[i]);
    return out;
  }
  const auto put = [&out](std::uint32_t byte) {
    *out++ = static_cast<char>(static_cast<unsigned char>(byte));
  };
  for (std::size_t i = 0; i < size; ++i) {
    std::uint32_t point = units[i];
    if ((point & 0xF800u) == 0xD800u) {
      if (point < 0xDC00 && i + 1 < size &&
          (units[i + 1] & 0xFC00u) == 0xDC00u) {
        point = 0x10000u + ((point - 0xD800u) << 10) + (units[i + 1] - 0xDC00u);
        ++i;
      } else {
        point = kReplacementCharacter;
      }
    }
    if (point < 0x80) {
      put(point);
    } else if (point < 0x800) {
      put(0xC0u | (point >> 6));
      put(0x80u | (point & 0x3Fu));
    } else if (point < 0x10000) {
      put(0xE0u | (point >> 12));
      put(0x80u | ((point >> 6) & 0x3Fu));
      put(0x80u | (point & 0x3Fu));
    } else {
      put(0xF0u | (point >> 18));
      put(0x80u | ((point >> 12) & 0x3Fu));
      put(0x80u | ((point >> 6) & 0x3Fu));
      put(0x80u | (point & 0x3Fu));
    }
  }
  return out;
}

// One step of reading UTF-8: a whole sequence and its code point, or an
// ill-formed maximal subpart.
struct Utf8Sequence {
  std::uint32_t point;
  std::size_t size;  // bytes taken, at least one
  bool wellFormed;
};

// The sequence that starts at `bytes`, of which `available` (at least one)
// may be read.
inline Utf8Sequence ReadUtf8Sequence(const unsigned char* bytes,
                                     std::size_t available) noexcept {
  const unsigned char lead = bytes[0];
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length;
  std::uint32_t point;
  // The second byte's range is narrower after E0, ED, F0 and F4: that keeps
  // out overlong forms, surrogates and code points above U+10FFFF at the
  // byte where they show, which makes every accepted start a maximal one.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead < 0xC2) {
    return {0, 1, false};
  } else if (lead < 0xE0) {
    length = 2;
    point = lead & 0x1Fu;
  } else if (lead < 0xF0) {
    length = 3;
    point = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead < 0xF5) {
    length = 4;
    point = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {0, 1, false};
  }
  for (std::size_t taken = 1; taken < length; ++taken) {
    if (taken == available || bytes[taken] < low || bytes[taken] > high) {
      return {0, taken, false};
    }
    point = (point << 6) | (bytes[taken] & 0x3Fu);
    low = 0x80;
    high = 0xBF;
  }
  return {point, length, true};
}

enum class InvalidUtf8 { kRefuse, kReplace };

// Writes the UTF-16 of `text` through `out`, an output iterator of 16-bit
// code units, which it advances: at most text.size() units. Answers false
// at the first ill-formed byte with kRefuse, leaving `out` unmoved (units
// past it may have been written); always true with kReplace.
template <InvalidUtf8 onInvalid, class Out>
inline bool DecodeUtf8(std::string_view text, Out& out) {
  const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t length = text.size();
  // Written through a copy, which stays in a register where this is not
  // inlined.
  Out unit = out;
  std::size_t at = 0;
  if constexpr (std::is_pointer_v<Out>) {
    // Runs of ASCII, the common case, a chunk at a time: tested as two
    // words, and widened by a loop of a fixed count over a copy that the
    // output cannot alias, which the compiler vectorises.
    constexpr std::size_t kChunk = 16;
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    while (length - at >= kChunk) {
      unsigned char chunk[kChunk];
      std::memcpy(chunk, bytes + at, kChunk);
      std::uint64_t words[kChunk / 8];
      std::memcpy(words, chunk, kChunk);
      if (((words[0] | words[1]) & kHighBits) != 0) break;
      std::remove_pointer_t<Out> wide[kChunk];
      for (std::size_t i = 0; i < kChunk; ++i) wide[i] = chunk[i];
      std::memcpy(unit, wide, sizeof wide);
      at += kChunk;
      unit += kChunk;
    }
  }
  while (at < length) {
    if (bytes[at] < 0x80) {
      *unit++ = bytes[at++];
      continue;
    }
    const Utf8Sequence sequence = ReadUtf8Sequence(bytes + at, length - at);
    std::uint32_t point = sequence.point;
    if (!sequence.wellFormed) {
      if constexpr (onInvalid == InvalidUtf8::kRefuse) return false;
      point = kReplacementCharacter;
    }
    if (point >= 0x10000) {
      point -= 0x10000;
      *unit++ = static_cast<unsigned short>(0xD800u + (point >> 10));
      *unit++ = static_cast<unsigned short>(0xDC00u + (point & 0x3FFu));
    } else {
      *unit++ = static_cast<unsigned short>(point);
    }
    at += sequence.size;
  }
  out = unit;
  return true;
}

// Writes `text` through `out`, a char output iterator, with each maximal
// subpart replaced by U+FFFD as DecodeUtf8 with kReplace does, and answers
// where it ended: valid UTF-8 of at most three times text.size() bytes.
template <class Out>
Out ReplaceInvalidUtf8(std::string_view text, Out out) {
  const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t at = 0;
  while (at < text.size()) {
    const Utf8Sequence sequence =
        ReadUtf8Sequence(bytes + at, text.size() - at);
    if (sequence.wellFormed) {
      for (std::size_t i = 0; i < sequence.size; ++i) *out++ = text[at + i];
    } else {
      *out++ = '\xEF';
      *out++ = '\xBF';
      *out++ = '\xBD';
    }
    at += sequence.size;
  }
  return out;
}

}  // namespace halvex::utility::detail

#endif  // HALVEX_DETAIL_UTF8_H_
