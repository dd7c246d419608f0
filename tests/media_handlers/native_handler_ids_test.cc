/*
 * Checks the GUIDs that GetNativeHandlerID gives for the plugin indexes. The rows of kHandlerRows
 * supply index, GUID text and name, and each looked-up GUID is compared with the parse of its own
 * text, so parser and table must agree. Literal field values and a pairwise comparison guard
 * against a mistake both might share, and numbers outside the table must give the empty GUID.
 */
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include <halvex/testing/handler_rows.h>
#include <halvex/utility.h>

namespace {

namespace hu = halvex::utility;
using halvex::testing::kHandlerRows;
using hu::Guid;

Guid Parse(std::string_view text) {
  return Guid::StringToGUID(text.data(), text.size());
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    // Hex letters alone change; digits and hyphens pass through.
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

TEST(NativeHandlerIdsTest, EveryIndexGivesItsRowsGuid) {
  for (const auto& row : kHandlerRows) {
    const Guid id = hu::GetNativeHandlerID(row.index);
    EXPECT_EQ(id, Parse(row.guidText)) << row.name;
    EXPECT_EQ(id, Parse(Upper(row.guidText))) << row.name;
    // An index outside the table answers with the empty GUID, so a row that fell through to that
    // answer fails here.
    EXPECT_NE(id, Guid()) << row.name;
  }
}

TEST(NativeHandlerIdsTest, FieldsFollowTheTextOrder) {
  const Guid id = hu::GetNativeHandlerID(hu::kNativePluginIndex_ZeltAiff);
  EXPECT_EQ(id.Data1(), 0x775C126Du);
  EXPECT_EQ(id.Data2(), 0x5387u);
  EXPECT_EQ(id.Data3(), 0x4AF8u);
  EXPECT_EQ(id.Data4(),
            (Guid::Tail{0xAA, 0x44, 0x22, 0x09, 0xD4, 0x0B, 0x10, 0x2A}));
}

TEST(NativeHandlerIdsTest, GuidsArePairwiseDifferent) {
  for (const auto& a : kHandlerRows) {
    for (const auto& b : kHandlerRows) {
      if (a.index == b.index) continue;
      EXPECT_NE(hu::GetNativeHandlerID(a.index),
                hu::GetNativeHandlerID(b.index))
          << a.name << " " << b.name;
    }
  }
}

TEST(NativeHandlerIdsTest, IndexesOutOfRangeGiveTheEmptyGuid) {
  // The last value is 0x8000000C: cut to its low byte it would be 12, a valid index.
  const std::int32_t outOfRange[] = {
      13,
      14,
      -1,
      -13,
      std::numeric_limits<std::int32_t>::max(),
      std::numeric_limits<std::int32_t>::min(),
      std::numeric_limits<std::int32_t>::min() + 12,  // low bits of a row
  };
  for (const std::int32_t value : outOfRange) {
    EXPECT_EQ(hu::GetNativeHandlerID(static_cast<hu::NativePluginIndex>(value)),
              Guid())
        << value;
  }
}

}  // namespace
