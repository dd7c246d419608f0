/*
 * Checks that U16String treats its code units as unsigned 16-bit numbers and otherwise behaves
 * like a standard string, and that AsciiToUTF16 widens bytes one by one without decoding them.
 */
#include <string>

#include <gtest/gtest.h>

#include <pellmar/utility/u16string.h>

namespace {

using pellmar::utility::AsciiToUTF16;
using pellmar::utility::U16String;

TEST(AsciiToUTF16Test, EachByteBecomesOneUnsignedCodeUnit) {
  // The length is given because the text holds a zero byte, which would otherwise end it after
  // "A".
  const std::string bytes("A\0z\x7F\x80\xE9\xFF", 7);
  const U16String wide = AsciiToUTF16(bytes.data(), bytes.size());
  ASSERT_EQ(wide.size(), bytes.size());
  const unsigned short expected[] = {'A', 0, 'z', 0x7F, 0x80, 0xE9, 0xFF};
  for (std::size_t i = 0; i < wide.size(); ++i) {
    EXPECT_EQ(wide[i], expected[i]) << i;
  }
  EXPECT_TRUE(AsciiToUTF16("", 0).empty());
}

TEST(U16StringTest, ComparesCodeUnitsAsUnsignedNumbers) {
  const U16String low(1, 0x0001);
  const U16String high(1, 0xFFFF);
  EXPECT_LT(low, high);
  // As signed 16-bit numbers, 0x8000 would be negative and sort first.
  EXPECT_LT(U16String(1, 0x7FFF), U16String(1, 0x8000));
  EXPECT_LT(AsciiToUTF16("Zelt", 4), AsciiToUTF16("ZeltWav", 7));
  EXPECT_LT(AsciiToUTF16("ZeltWav", 7), AsciiToUTF16("Zeltwav", 7));
  EXPECT_NE(AsciiToUTF16("ab", 2), U16String({'a', 'b', 0}));
}

TEST(U16StringTest, SearchesAndGrowsLikeAStandardString) {
  U16String text = AsciiToUTF16("A#/Bb", 5);
  EXPECT_EQ(text.find('/'), 2u);
  EXPECT_EQ(text.find(0x266F), U16String::npos);
  text.replace(1, 1, 1, 0x266F);
  text.append(AsciiToUTF16("4", 1));
  EXPECT_EQ(text, U16String({'A', 0x266F, '/', 'B', 'b', '4'}));
  // Copying from c_str() stops at the first zero unit, and this text has none inside.
  const U16String copy(text.c_str());
  EXPECT_EQ(copy, text);
}

}  // namespace
