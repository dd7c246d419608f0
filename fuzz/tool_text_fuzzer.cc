// Feeds arbitrary code units to ToUtf8 and arbitrary bytes to the tool's
// UTF-8 reading and quoting. ToUtf8 must give valid UTF-8 for every input,
// keep every code point that is not a lone surrogate and replace each lone
// one with U+FFFD; a quoted text must be valid UTF-8 with nothing a
// terminal would act on.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <halvex/text.h>
#include <halvex/utility.h>

#include "quoted_text.h"
#include "utf_conversion.h"

namespace {

namespace hu = halvex::utility;

void Require(bool passed, const char* what) {
  if (passed) return;
  std::fprintf(stderr, "check failed: %s\n", what);
  std::abort();
}

bool IsHigh(std::uint32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLow(std::uint32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

// The code points of valid UTF-8, or nothing when `text` is not valid.
bool DecodeUtf8(std::string_view text, std::vector<std::uint32_t>& points) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t point = 0;
    if (lead < 0x80) {
      length = 1, point = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, point = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, point = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, point = lead & 0x07u;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3Fu);
    }
    constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < kSmallest[length] || point > 0x10FFFF || IsHigh(point) ||
        IsLow(point)) {
      return false;
    }
    points.push_back(point);
    i += length;
  }
  return true;
}

// What ToUtf8 must keep of `text`, worked out unit by unit.
std::vector<std::uint32_t> ExpectedPoints(const hu::U16String& text) {
  std::vector<std::uint32_t> points;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint32_t unit = text[i];
    if (IsHigh(unit) && i + 1 < text.size() && IsLow(text[i + 1])) {
      points.push_back(0x10000 + ((unit - 0xD800) << 10) +
                       (text[i + 1] - 0xDC00u));
      ++i;
    } else {
      points.push_back(IsHigh(unit) || IsLow(unit) ? 0xFFFD : unit);
    }
  }
  return points;
}

void CheckToUtf8(const hu::U16String& text) {
  std::vector<std::uint32_t> points;
  Require(DecodeUtf8(hu::ToUtf8(text), points), "ToUtf8 gives valid UTF-8");
  Require(points == ExpectedPoints(text),
          "ToUtf8 keeps every code point and replaces each lone surrogate");
}

bool ActsOnATerminal(std::uint32_t point) {
  return point < 0x20 || (point >= 0x7F && point < 0xA0) || point == 0x2028 ||
         point == 0x2029 || (point >= 0x202A && point <= 0x202E) ||
         (point >= 0x2066 && point <= 0x2069) || point == 0x200E ||
         point == 0x200F || point == 0x061C;
}

void CheckToolText(std::string_view bytes) {
  const hu::U16String wide = halvex::tool::FromUtf8(bytes);
  for (std::size_t i = 0; i < wide.size(); ++i) {
    if (IsHigh(wide[i])) {
      Require(i + 1 < wide.size() && IsLow(wide[i + 1]),
              "FromUtf8 gives no lone high surrogate");
      ++i;
    } else {
      Require(!IsLow(wide[i]), "FromUtf8 gives no lone low surrogate");
    }
  }
  std::vector<std::uint32_t> points;
  if (DecodeUtf8(bytes, points)) {
    Require(hu::ToUtf8(wide) == bytes, "valid UTF-8 comes back unchanged");
  }

  const std::string quoted = halvex::tool::Quoted(bytes);
  std::vector<std::uint32_t> shown;
  Require(DecodeUtf8(quoted, shown), "a quoted text is valid UTF-8");
  for (const std::uint32_t point : shown) {
    Require(!ActsOnATerminal(point), "a quoted text has no control character");
  }
  // Each code point shows as at most six (an escape such as "\u202E").
  Require(shown.size() <= 6 * halvex::tool::kQuotedLengthLimit + 5,
          "a quoted text is cut");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  // Two bytes a code unit reach every unit; one a unit reaches ASCII and
  // the shapes around it quickly.
  hu::U16String pairs;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    pairs.push_back(static_cast<unsigned short>(data[i] | (data[i + 1] << 8)));
  }
  CheckToUtf8(pairs);
  CheckToUtf8(hu::U16String(data, data + size));
  CheckToolText(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
