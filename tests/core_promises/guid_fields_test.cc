// GuidFields, the one reading of a Guid that the handler maps key on: its
// fields are the Guid's, and its equality and order see all 16 bytes.

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/core_services.h"

namespace {

using halvex::platform::Guid;
using halvex::platform::GuidFields;

Guid Parse(std::string_view text) {
  return Guid::StringToGUID(text.data(), text.size());
}

Guid WithByteFlipped(const Guid& id, std::size_t offset) {
  std::array<unsigned char, sizeof(Guid)> bytes;
  std::memcpy(bytes.data(), &id, bytes.size());
  bytes[offset] ^= 0x80;
  Guid flipped;
  std::memcpy(&flipped, bytes.data(), bytes.size());
  return flipped;
}

constexpr std::string_view kTexts[] = {
    "00000000-0000-0000-0000-000000000000",
    "775C126D-5387-4AF8-AA44-2209D40B102A",
    "60DF8553-00C8-4FD7-8A07-6F25E30AB79C",
    "FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF",
    "80000000-8000-8000-8000-000000000080",
};

TEST(GuidFieldsTest, ReadsTheFieldsOfTheWindowsLayout) {
  for (std::string_view text : kTexts) {
    const Guid id = Parse(text);
    const GuidFields fields(id);
    EXPECT_EQ(fields.Data1(), id.Data1()) << text;
    EXPECT_EQ(fields.Data2(), id.Data2()) << text;
    EXPECT_EQ(fields.Data3(), id.Data3()) << text;
    EXPECT_EQ(fields.Data4(), id.Data4()) << text;
  }
}

// Exactly one of a < b, b < a and a == b, and == as the Guid's own.
void ExpectOneRelation(const Guid& a, const Guid& b) {
  const GuidFields fa(a);
  const GuidFields fb(b);
  EXPECT_EQ(fa == fb, a == b);
  EXPECT_EQ(int{fa < fb} + int{fb < fa} + int{fa == fb}, 1);
}

TEST(GuidFieldsTest, EveryPairHasOneRelation) {
  for (std::string_view a : kTexts) {
    for (std::string_view b : kTexts) {
      SCOPED_TRACE(std::string(a) + " and " + std::string(b));
      ExpectOneRelation(Parse(a), Parse(b));
    }
  }
}

TEST(GuidFieldsTest, AGuidThatDiffersInAnyOneByteIsUnequalAndOrdered) {
  for (std::string_view text : kTexts) {
    const Guid id = Parse(text);
    for (std::size_t offset = 0; offset < sizeof(Guid); ++offset) {
      SCOPED_TRACE(std::string(text) + ", byte " + std::to_string(offset));
      const Guid other = WithByteFlipped(id, offset);
      EXPECT_FALSE(GuidFields(id) == GuidFields(other));
      ExpectOneRelation(id, other);
    }
  }
}

}  // namespace
