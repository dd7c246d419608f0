/*
 * Builds lookup tables from a map of keys to UTF-16 texts and checks that Find answers the right
 * text for each key, null for other keys, and that entries() gives the map back.
 */
#include "translation_table.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using pellmar::detail::TranslationTable;
using pellmar::utility::AsciiToUTF16;
using pellmar::utility::U16String;

U16String Wide(const std::string& text) {
  return AsciiToUTF16(text.data(), text.size());
}

TEST(TranslationTableTest, FindsEveryKeyAndNothingElse) {
  // Covers the empty table, the smallest ones and a large one. Values are i * 7, so an entry found
  // under the wrong key shows.
  for (const int count : {0, 1, 2, 3, 1000}) {
    TranslationTable::Entries entries;
    for (int i = 0; i < count; ++i) {
      entries["$$$/t/g/" + std::to_string(i)] = Wide(std::to_string(i * 7));
    }
    const TranslationTable table(entries);
    for (int i = 0; i < count; ++i) {
      const U16String* found = table.Find("$$$/t/g/" + std::to_string(i));
      ASSERT_NE(found, nullptr) << count << " " << i;
      EXPECT_EQ(*found, Wide(std::to_string(i * 7)));
    }
    // Near misses: a bare prefix, a number out of range, a trailing blank and another letter case.
    for (const char* absent : {"", "$$$/t/g/", "$$$/t/g/-1", "$$$/t/g/10000",
                               "$$$/t/g/0 ", "$$$/T/g/1"}) {
      EXPECT_EQ(table.Find(absent), nullptr) << count << " " << absent;
    }
    EXPECT_EQ(table.entries(), entries);
  }
}

TEST(TranslationTableTest, TheEmptyKeyIsAKeyLikeAnyOther) {
  const TranslationTable table(TranslationTable::Entries{{"", Wide("empty")}});
  ASSERT_NE(table.Find(""), nullptr);
  EXPECT_EQ(*table.Find(""), Wide("empty"));
  EXPECT_EQ(table.Find("x"), nullptr);
}

}  // namespace
