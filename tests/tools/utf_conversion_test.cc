// The tool's own UTF-8 reading: each maximal subpart of an ill-formed
// sequence becomes one U+FFFD, as the core library's stand-in reads text
// (tests/text compares the two decoders over every short sequence), and
// nothing ill-formed passes.

#include "text/utf_conversion.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <halvex/text.h>
#include <halvex/utility.h>

namespace {

using halvex::tool::FromUtf8;
using halvex::tool::ValidUtf8;

constexpr unsigned short kFffd = 0xFFFD;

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
      // each length: no sequence goes on from their second byte, so each
      // byte is a maximal subpart of its own.
      {"\xC0\x80", {kFffd, kFffd}},
      {"\xC0\xAF", {kFffd, kFffd}},
      {"\xC1\xBF", {kFffd, kFffd}},
      {"\xE0\x80\xAF", {kFffd, kFffd, kFffd}},
      {"\xE0\x9F\xBF", {kFffd, kFffd, kFffd}},
      {"\xF0\x80\x80\xAF", {kFffd, kFffd, kFffd, kFffd}},
      {"\xF0\x8F\xBF\xBF", {kFffd, kFffd, kFffd, kFffd}},
      // Surrogates, and beyond U+10FFFF.
      {"\xED\xA0\x80", {kFffd, kFffd, kFffd}},
      {"\xED\xBF\xBF", {kFffd, kFffd, kFffd}},
      {"\xF4\x90\x80\x80", {kFffd, kFffd, kFffd, kFffd}},
      {"\xF5\x80\x80\x80", {kFffd, kFffd, kFffd, kFffd}},
      {"\xFF", {kFffd}},
      // A lone continuation byte; truncated sequences, which are one
      // maximal subpart each, before ASCII and at the end.
      {"\x80", {kFffd}},
      {"\xE2\x99"
       "A",
       {kFffd, 'A'}},
      {"\xF0\x9F\x8E", {kFffd}},
      {"\xF1\x80\x80\xE1\x80\xC2", {kFffd, kFffd, kFffd}},
  };
  for (const auto& row : cases) {
    const halvex::utility::U16String wide = FromUtf8(row.bytes);
    EXPECT_EQ(std::vector<unsigned short>(wide.begin(), wide.end()), row.units)
        << testing::PrintToString(row.bytes);
    EXPECT_EQ(ValidUtf8(row.bytes), halvex::utility::ToUtf8(wide))
        << testing::PrintToString(row.bytes);
  }
}

}  // namespace
