// The tool's own UTF-8 reading: each ill-formed or truncated sequence
// becomes U+FFFD, and nothing ill-formed passes.

#include "utf_conversion.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <halvex/utility.h>

namespace {

using halvex::tool::FromUtf8;

constexpr unsigned short kReplacement = 0xFFFD;

TEST(UtfConversionTest, ByteTable) {
  const struct {
    std::string bytes;
    std::vector<unsigned short> units;
  } cases[] = {
      {"A", {'A'}},
      {"\xC2\x80", {0x80}},
      {"\xE2\x99\xAF", {0x266F}},
      {"\xEF\xBF\xBF", {0xFFFF}},
      {"\xF0\x9F\x8E\xB5", {0xD83C, 0xDFB5}},
      {"\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},  // U+10FFFF, the last
      // Overlong forms of "/" and of U+0000, and the shortest overlongs of
      // each length.
      {"\xC0\x80", {kReplacement, kReplacement}},
      {"\xC0\xAF", {kReplacement, kReplacement}},
      {"\xC1\xBF", {kReplacement, kReplacement}},
      {"\xE0\x80\xAF", {kReplacement}},
      {"\xE0\x9F\xBF", {kReplacement}},
      {"\xF0\x80\x80\xAF", {kReplacement}},
      {"\xF0\x8F\xBF\xBF", {kReplacement}},
      // Surrogates, and beyond U+10FFFF.
      {"\xED\xA0\x80", {kReplacement}},
      {"\xED\xBF\xBF", {kReplacement}},
      {"\xF4\x90\x80\x80", {kReplacement}},
      {"\xF5\x80\x80\x80",
       {kReplacement, kReplacement, kReplacement, kReplacement}},
      {"\xFF", {kReplacement}},
      // A lone continuation byte, a truncated sequence before ASCII.
      {"\x80", {kReplacement}},
      {"\xE2\x99"
       "A",
       {kReplacement, 'A'}},
      {"\xF0\x9F\x8E", {kReplacement}},
  };
  for (const auto& row : cases) {
    const halvex::utility::U16String wide = FromUtf8(row.bytes);
    EXPECT_EQ(std::vector<unsigned short>(wide.begin(), wide.end()), row.units)
        << testing::PrintToString(row.bytes);
  }
}

}  // namespace
