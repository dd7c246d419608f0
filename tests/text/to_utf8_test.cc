/*
 * Checks the conversion of UTF-16 strings to UTF-8. A table holds the edges of each encoded length
 * and the surrogate cases, and one loop compares every row with its expected bytes. A surrogate
 * without its partner must come out as one U+FFFD while its neighbours are kept. A second test
 * converts a note name that the library itself produced.
 */
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include <halvex/text.h>
#include <halvex/utility.h>

namespace {

using halvex::utility::ToUtf8;
using halvex::utility::U16String;

// Built from a range rather than from zero-terminated text, so that a 0 in the middle survives.
U16String Units(std::initializer_list<unsigned short> units) {
  return U16String(units.begin(), units.end());
}

const std::string kReplacement = "\xEF\xBF\xBD";

TEST(ToUtf8Test, AwkwardCodeUnits) {
  // The pair 0xD83C, 0xDFB5 stands for 0x10000 + (0x3C << 10) + 0x3B5 = 0x1F3B5. Of two highs then
  // a low, only the second high has a partner, so the first alone is replaced.
  const struct {
    const char* what;
    U16String text;
    std::string utf8;
  } cases[] = {
      {"empty", Units({}), ""},
      {"ASCII", Units({'A', '4'}), "A4"},
      {"U+0000 is kept", Units({'a', 0, 'b'}), std::string("a\0b", 3)},
      {"U+007F", Units({0x7F}), "\x7F"},
      {"U+0080", Units({0x80}), "\xC2\x80"},
      {"U+07FF", Units({0x7FF}), "\xDF\xBF"},
      {"U+0800", Units({0x800}), "\xE0\xA0\x80"},
      {"the sharp sign", Units({'A', 0x266F}), "A\xE2\x99\xAF"},
      {"U+D7FF", Units({0xD7FF}), "\xED\x9F\xBF"},
      {"U+E000", Units({0xE000}), "\xEE\x80\x80"},
      {"U+FFFD", Units({0xFFFD}), kReplacement},
      {"U+FFFF", Units({0xFFFF}), "\xEF\xBF\xBF"},
      {"U+10000 from a pair", Units({0xD800, 0xDC00}), "\xF0\x90\x80\x80"},
      {"U+1F3B5 from a pair", Units({0xD83C, 0xDFB5}), "\xF0\x9F\x8E\xB5"},
      {"U+10FFFF from a pair", Units({0xDBFF, 0xDFFF}), "\xF4\x8F\xBF\xBF"},
      {"lone high", Units({'a', 0xD800, 'b'}), "a" + kReplacement + "b"},
      {"lone low", Units({'a', 0xDC00, 'b'}), "a" + kReplacement + "b"},
      {"high at the end", Units({'a', 0xDBFF}), "a" + kReplacement},
      {"low then high", Units({0xDC00, 0xD800}), kReplacement + kReplacement},
      {"two highs then a low", Units({0xD800, 0xD800, 0xDC00}),
       kReplacement + "\xF0\x90\x80\x80"},
      {"a pair then a lone low", Units({0xD800, 0xDC00, 0xDC00}),
       "\xF0\x90\x80\x80" + kReplacement},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(ToUtf8(row.text), row.utf8) << row.what;
  }
}

TEST(ToUtf8Test, PrintsNoteNamesFromThePublicHeadersAlone) {
  U16String name;
  halvex::utility::GetNoteString(name, 1, 3, false);
  // The name may hold U+266F or a plain '#', so the expected text follows the library's own
  // answer.
  const std::string sharp = halvex::utility::SupportsSharpSymbol()
                                ? std::string("\xE2\x99\xAF")
                                : std::string("#");
  EXPECT_EQ(ToUtf8(name), "A" + sharp + "/Bb3");
}

}  // namespace
