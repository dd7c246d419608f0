// Feeds arbitrary bytes to the tool's UTF-8 reading and quoting. The tool
// must read bytes as the core library's stand-in does; a quoted text must be
// valid UTF-8 with nothing a terminal would act on. (Halvex's UTF-8 itself,
// ToUtf8 included, has utf8_fuzzer.)

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <halvex/text.h>
#include <halvex/utility.h>

#include "text/quoted_text.h"
#include "text/utf_conversion.h"
#include "utf8.h"  // the stand-in's, pellmar/src/utf8.h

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

bool ActsOnATerminal(std::uint32_t point) {
  return point < 0x20 || (point >= 0x7F && point < 0xA0) || point == 0x2028 ||
         point == 0x2029 || (point >= 0x202A && point <= 0x202E) ||
         (point >= 0x2066 && point <= 0x2069) || point == 0x200E ||
         point == 0x200F || point == 0x061C;
}

void CheckToolText(std::string_view bytes) {
  const hu::U16String wide = halvex::tool::FromUtf8(bytes);
  const auto standIn = pellmar::detail::Utf8ToUtf16(bytes);
  Require(std::equal(wide.begin(), wide.end(), standIn.begin(), standIn.end()),
          "FromUtf8 reads otherwise than the stand-in");
  Require(halvex::tool::ValidUtf8(bytes) == hu::ToUtf8(wide),
          "ValidUtf8 is not FromUtf8's text");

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
  CheckToolText(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
