/*
 * Prepares arbitrary text for messages by writing the characters that could break a line or
 * reorder the display as escapes. Quoted and Escaped share AppendEscaped, which works on UTF-16
 * and tells them whether the text was cut, so that they can add the dots.
 */
#include "text/quoted_text.h"

#include <cstdint>
#include <cstdio>

#include <halvex/text.h>
#include <halvex/utility.h>

#include "text/utf_conversion.h"

namespace halvex::tool {
namespace {

bool IsBidirectionalControl(std::uint32_t point) {
  return (point >= 0x200E && point <= 0x200F) ||
         (point >= 0x202A && point <= 0x202E) ||
         (point >= 0x2066 && point <= 0x2069) || point == 0x061C;
}

bool NeedsEscape(std::uint32_t point) {
  return point < 0x20 || (point >= 0x7F && point < 0xA0) || point == 0x2028 ||
         point == 0x2029 || IsBidirectionalControl(point);
}

std::string Escape(std::uint32_t point) {
  switch (point) {
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    case '\\':
      return "\\\\";
    default:
      break;
  }
  char text[8];
  if (point < 0x80) {
    std::snprintf(text, sizeof text, "\\x%02X", static_cast<unsigned>(point));
  } else {
    std::snprintf(text, sizeof text, "\\u%04X", static_cast<unsigned>(point));
  }
  return text;
}

// Escapes up to `limit` code points of `text`; answers whether any were left.
bool AppendEscaped(std::string_view text, std::size_t limit, std::string& out) {
  // Valid UTF-16 from FromUtf8, so every code point is one unit or a pair.
  const utility::U16String wide = FromUtf8(text);
  utility::U16String run;  // code points shown as they are
  std::size_t shown = 0;
  std::size_t i = 0;
  // An escape or a surrogate pair counts as one towards the limit, whatever its length in the
  // output.
  for (; i < wide.size() && shown < limit; ++i, ++shown) {
    const std::uint32_t unit = wide[i];
    if (unit == '\\' || NeedsEscape(unit)) {
      // The pending run must be written before the escape to keep the order of the text.
      out += utility::ToUtf8(run);
      run.clear();
      out += Escape(unit);
      continue;
    }
    run.push_back(wide[i]);
    // Takes the second half of a pair along with the first, so that neither the cut nor a flush
    // can split a character.
    const bool pair = unit >= 0xD800 && unit < 0xDC00 && i + 1 < wide.size();
    if (pair) run.push_back(wide[++i]);
  }
  out += utility::ToUtf8(run);
  return i < wide.size();
}

}  // namespace

std::string Quoted(std::string_view text) {
  std::string out = "'";
  const bool cut = AppendEscaped(text, kQuotedLengthLimit, out);
  out += cut ? "'..." : "'";
  return out;
}

std::string Escaped(std::string_view text, std::size_t limit) {
  std::string out;
  if (AppendEscaped(text, limit, out)) out += "...";
  return out;
}

}  // namespace halvex::tool
