/*
 * Checks GUIDs from text to fields, through the 8-bit and the 16-bit parse, from fields to text,
 * and in comparison. The sample value is built from its fields, not parsed, so a parser and a
 * formatter that are wrong in the same way cannot pass by agreeing. A refused text gives the
 * default GUID, which is what the rejection tests expect.
 */
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <pellmar/utility/guid.h>

namespace {

using pellmar::utility::AsciiToUTF16;
using pellmar::utility::Guid;
using pellmar::utility::U16String;

U16String Wide(const std::string& text) {
  return AsciiToUTF16(text.data(), text.size());
}

constexpr char kSample[] = "775C126D-5387-4af8-AA44-2209D40B102A";
const Guid kSampleGuid(0x775C126D, 0x5387, 0x4AF8,
                       {0xAA, 0x44, 0x22, 0x09, 0xD4, 0x0B, 0x10, 0x2A});

TEST(GuidTest, EmptyGuidIsAllZeroBits) {
  const Guid empty;
  const unsigned char zeros[16] = {};
  // Looks at the stored bytes themselves, so the result does not lean on operator==.
  EXPECT_EQ(std::memcmp(&empty, zeros, sizeof zeros), 0);
  EXPECT_EQ(empty, Guid::StringToGUID("", 0));
}

TEST(GuidTest, ParsesFieldsInTextOrder) {
  const Guid parsed = Guid::StringToGUID(kSample, 36);
  // The digits of a field read from the highest down, whatever the machine's byte order.
  EXPECT_EQ(parsed.Data1(), 0x775C126Du);
  EXPECT_EQ(parsed.Data2(), 0x5387u);
  EXPECT_EQ(parsed.Data3(), 0x4AF8u);
  EXPECT_EQ(parsed.Data4(), kSampleGuid.Data4());
  EXPECT_EQ(parsed, kSampleGuid);
}

TEST(GuidTest, EitherLetterCaseAndBothStringKinds) {
  for (const std::string text : {"775c126d-5387-4af8-aa44-2209d40b102a",
                                 "775C126D-5387-4AF8-AA44-2209D40B102A",
                                 "775C126D-5387-4af8-AA44-2209D40B102A"}) {
    EXPECT_EQ(Guid::StringToGUID(text.data(), text.size()), kSampleGuid)
        << text;
    EXPECT_EQ(Guid::StringToGUID(Wide(text)), kSampleGuid) << text;
  }
}

TEST(GuidTest, MalformedTextsGiveTheEmptyGuid) {
  // Most entries are exactly 36 characters long, so a length check alone would let them through.
  // The last one is built with an explicit length, since its final character is a zero that would
  // otherwise end the string one short.
  const std::string malformed[] = {
      "",
      "775C126D-5387-4af8-AA44-2209D40B102",    // too short
      "775C126D-5387-4af8-AA44-2209D40B102A0",  // too long
      "{775C126D-5387-4af8-AA44-2209D40B102A}",
      " 775C126D-5387-4af8-AA44-2209D40B102",
      "775C126D-5387-4af8-AA44-2209D40B102 ",
      "775C126D 5387-4af8-AA44-2209D40B102A",
      "775C126D-53874-af8-AA44-2209D40B102A",  // hyphen out of place
      "775C126G-5387-4af8-AA44-2209D40B102A",  // not a digit
      "775C126D-5387-4af8-AA44-2209D40B1-2A",
      "775C126D-+387-4af8-AA44-2209D40B102A",
      "775C126D05387-4af8-AA44-2209D40B102A",
      std::string("775C126D-5387-4af8-AA44-2209D40B102\0", 36),
  };
  for (const std::string& text : malformed) {
    EXPECT_EQ(Guid::StringToGUID(text.data(), text.size()), Guid()) << text;
    EXPECT_EQ(Guid::StringToGUID(Wide(text)), Guid()) << text;
  }
  // The length is a valid one, so only the null pointer can cause the refusal.
  EXPECT_EQ(Guid::StringToGUID(nullptr, 36), Guid());
}

TEST(GuidTest, WideCodeUnitsAreNeverTruncatedToBytes) {
  const U16String good = Wide(kSample);
  // The first and last digits and two of the hyphens.
  for (std::size_t offset : {0u, 8u, 13u, 35u}) {
    for (unsigned high : {0x0100u, 0x4100u, 0xFF00u}) {
      U16String text = good;
      // Keeps the low byte: '7' (0x37) with 0x0100 becomes 0x0137, which a parser that cut units
      // to bytes would read as '7' again.
      text[offset] = static_cast<unsigned short>(text[offset] | high);
      EXPECT_EQ(Guid::StringToGUID(text), Guid()) << offset << " " << high;
    }
  }
  U16String bytesAboveAscii = good;
  // 0xB1 is '1' (0x31) with the top bit set, so a parser that kept only seven bits would take it
  // for a digit.
  bytesAboveAscii[3] = 0xB1;
  EXPECT_EQ(Guid::StringToGUID(bytesAboveAscii), Guid());
  std::string narrow = kSample;
  // Negative where char is signed, so a parser must not use it as an index unconverted.
  narrow[3] = static_cast<char>(0xB1);
  EXPECT_EQ(Guid::StringToGUID(narrow.data(), narrow.size()), Guid());
}

TEST(GuidTest, AsStringRoundTrips) {
  // The last sample has a leading zero in every field and in tail bytes such as 9, which must be
  // written as 09 to keep the length at 36.
  const Guid samples[] = {
      Guid(), kSampleGuid,
      Guid(0xFFFFFFFF, 0xFFFF, 0xFFFF,
           {255, 255, 255, 255, 255, 255, 255, 255}),
      Guid(0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16})};
  for (const Guid& guid : samples) {
    const U16String text = guid.AsString();
    EXPECT_EQ(text.size(), 36u);
    EXPECT_EQ(Guid::StringToGUID(text), guid);
  }
  // The round trip accepts either letter case; only this exact text shows that the output is upper
  // case.
  EXPECT_EQ(kSampleGuid.AsString(),
            Wide("775C126D-5387-4AF8-AA44-2209D40B102A"));
}

// Each field one bit off at its lowest and its highest bit, every byte of
// the tail, and the two 16-bit fields swapped: equal only when all agree.
TEST(GuidTest, EqualityLooksAtEveryField) {
  const std::uint32_t d1 = kSampleGuid.Data1();
  const std::uint16_t d2 = kSampleGuid.Data2();
  const std::uint16_t d3 = kSampleGuid.Data3();
  const Guid::Tail d4 = kSampleGuid.Data4();
  std::vector<Guid> others = {
      Guid(),
      Guid(d1 ^ 1u, d2, d3, d4),
      Guid(d1 ^ 0x80000000u, d2, d3, d4),
      Guid(d1, static_cast<std::uint16_t>(d2 ^ 1u), d3, d4),
      Guid(d1, static_cast<std::uint16_t>(d2 ^ 0x8000u), d3, d4),
      Guid(d1, d2, static_cast<std::uint16_t>(d3 ^ 1u), d4),
      Guid(d1, d2, static_cast<std::uint16_t>(d3 ^ 0x8000u), d4),
      Guid(d1, d3, d2, d4),
  };
  for (std::size_t i = 0; i < d4.size(); ++i) {
    for (const unsigned bit : {0x01u, 0x80u}) {
      Guid::Tail tail = d4;
      tail[i] = static_cast<std::uint8_t>(tail[i] ^ bit);
      others.emplace_back(d1, d2, d3, tail);
    }
  }
  // An equal value built separately, so that an operator that always answers false fails too.
  EXPECT_TRUE(kSampleGuid == Guid(d1, d2, d3, d4));
  for (std::size_t i = 0; i < others.size(); ++i) {
    EXPECT_FALSE(kSampleGuid == others[i]) << "variant " << i;
    EXPECT_TRUE(kSampleGuid != others[i]) << "variant " << i;
  }
}

}  // namespace
