/*
 * Runs both translations over every row of kHandlerRows and over texts that narrowly miss one,
 * checking the returned bool together with the caller's string. That string holds kPrevious before
 * each call: a true answer has to replace it whole, a false one has to leave it alone. GUID text
 * matches in either letter case, while names have to agree unit for unit.
 */
#include <cstddef>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include <halvex/testing/handler_rows.h>
#include <halvex/testing/u16_text.h>
#include <halvex/utility.h>

namespace {

namespace hu = halvex::utility;
using halvex::testing::kHandlerRows;
using halvex::testing::Narrow;
using halvex::testing::Wide;
using hu::Guid;
using hu::U16String;

// Base of the near misses below. It has 36 characters, so offset 0 is its first digit, 8 its first
// dash and 35 its last digit.
constexpr std::string_view kZeltWavText =
    "60DF8553-00C8-4fd7-8A07-6F25E30AB79C";

// Shifts ASCII letters only, so digits and dashes pass through unchanged.
std::string ToCase(std::string_view text, bool upper) {
  std::string converted(text);
  for (char& c : converted) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return converted;
}

// Swaps in a full 16-bit unit that narrow text cannot carry; `offset` has to lie within the text.
U16String WithUnit(std::string_view text, std::size_t offset,
                   unsigned short unit) {
  U16String wide = Wide(text);
  wide[offset] = unit;
  return wide;
}

// `unit` may be 0, which gives a text that a comparison stopping at the first zero would take for
// the shorter one.
U16String Appended(std::string_view text, unsigned short unit) {
  U16String wide = Wide(text);
  wide.push_back(unit);
  return wide;
}

// Longer than any answer and not an answer itself, so leftovers would show.
const U16String kPrevious = Wide("what the caller held before the call");

TEST(HandlerNameTranslationTest, EveryHandlerTranslatesBothWays) {
  for (const auto& row : kHandlerRows) {
    const Guid id = hu::GetNativeHandlerID(row.index);
    // Four spellings of one GUID: as listed, all upper case, all lower case, and as AsString
    // writes it.
    for (const U16String& text :
         {Wide(row.guidText), Wide(ToCase(row.guidText, true)),
          Wide(ToCase(row.guidText, false)), id.AsString()}) {
      U16String name = kPrevious;
      EXPECT_TRUE(hu::TranslateToHumanReadableMediaHandler(text, name))
          << Narrow(text);
      EXPECT_EQ(name, Wide(row.name)) << Narrow(text);
    }

    U16String text = kPrevious;
    ASSERT_TRUE(
        hu::TranslateFromHumanReadableMediaHandler(Wide(row.name), text))
        << row.name;
    EXPECT_EQ(text, id.AsString()) << row.name;
    // Parsing the answer back shows that the text still identifies the same handler.
    EXPECT_EQ(Guid::StringToGUID(text), id) << row.name;
  }
}

TEST(HandlerNameTranslationTest, TextsOfNoHandlerAnswerFalse) {
  // The overlap rows work by numbers: 0x00C8 | 0x4FD7 and 0x00DF | 0x4FD7 are both 0x4FDF, so a
  // key laying Data2 and Data3 over the same bits could not tell 00DF from 00C8. The unit rows
  // catch narrowing: 0x0136 cut to a byte is 0x36, the digit '6'.
  const U16String rejected[] = {
      Wide(""), Guid().AsString(), Wide("not a GUID at all"), Wide("ZeltWav"),
      Wide("{60DF8553-00C8-4fd7-8A07-6F25E30AB79C}"),
      // One bit off: the lowest and the highest of each 64-bit half.
      Wide("60DF8552-00C8-4fd7-8A07-6F25E30AB79C"),
      Wide("60DF8553-00C8-cfd7-8A07-6F25E30AB79C"),
      Wide("60DF8553-00C8-4fd7-8B07-6F25E30AB79C"),
      Wide("60DF8553-00C8-4fd7-8A07-6F25E30AB71C"),
      // One field off, each within the first half: an order that lets Data3
      // overlap Data2 takes these for ZeltWav.
      Wide("60DF8553-00C9-4fd7-8A07-6F25E30AB79C"),
      Wide("60DF8553-80C8-4fd7-8A07-6F25E30AB79C"),
      Wide("60DF8553-00DF-4fd7-8A07-6F25E30AB79C"),
      Wide("60DF8553-00C8-4fd6-8A07-6F25E30AB79C"),
      Wide("E0DF8553-00C8-4fd7-8A07-6F25E30AB79C"),
      Wide("60DF8553-4fd7-00C8-8A07-6F25E30AB79C"),  // Data2 and Data3 swapped
      Wide("60DF8553-00C8-4fd7-8A07-6F25E30AB79"),   // one short
      Wide("60DF8553-00C8-4fd7-8A07-6F25E30AB79C "),
      Wide(" 60DF8553-00C8-4fd7-8A07-6F25E30AB79C"),
      Wide("60DF8553_00C8-4fd7-8A07-6F25E30AB79C"),
      Wide("60DF855300C8-4fd7-8A07-6F25E30AB79C-"), Appended(kZeltWavText, 0),
      WithUnit(kZeltWavText, 0, 0x0136),   // '6' in the low byte
      WithUnit(kZeltWavText, 0, 0xFF16),   // fullwidth digit six
      WithUnit(kZeltWavText, 8, 0x012D),   // '-' in the low byte
      WithUnit(kZeltWavText, 8, 0x2010),   // hyphen
      WithUnit(kZeltWavText, 35, 0x00C3),  // 'C' with the high bit set
  };
  for (const U16String& text : rejected) {
    // Set anew for each text, so a write by one call cannot affect the check of the next.
    U16String result = kPrevious;
    EXPECT_FALSE(hu::TranslateToHumanReadableMediaHandler(text, result))
        << Narrow(text);
    EXPECT_EQ(result, kPrevious) << Narrow(text);
  }
}

TEST(HandlerNameTranslationTest, NamesMatchOnlyExactly) {
  // Covers case, padding, trailing zero units, prefixes and repetition. In the row with 0x00F6,
  // clearing the high bit would give 0x76, the 'v' that belongs there. The last row is a valid
  // GUID text, which this direction must not accept as a name.
  const U16String rejected[] = {
      Wide(""),
      Wide("zeltwav"),
      Wide("ZELTWAV"),
      Wide("ZeltWav "),
      Wide(" ZeltWav"),
      Appended("ZeltWav", 0),
      Appended("", 0),
      Wide("ZeltWa"),
      Wide("ZeltMP"),  // the beginning of two names
      Wide("ZeltMP4"),
      Wide("ZeltWavZeltWav"),
      WithUnit("ZeltWav", 0, 0x015A),  // 'Z' in the low byte
      WithUnit("ZeltWav", 6, 0x00F6),
      Wide(kZeltWavText),
  };
  for (const U16String& name : rejected) {
    U16String result = kPrevious;
    EXPECT_FALSE(hu::TranslateFromHumanReadableMediaHandler(name, result))
        << Narrow(name);
    EXPECT_EQ(result, kPrevious) << Narrow(name);
  }
}

}  // namespace
