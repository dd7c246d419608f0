/*
 * Checks the two text functions behind the trace settings: one turns a list of "category:level"
 * items into levels or refuses it whole, the other words the report on a malformed value. Both are
 * called directly with tables of cases, so no environment or shared setting is involved.
 */
#include "trace_settings_text.h"

#include <climits>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

using pellmar::detail::DescribeMalformedTraceEnvironment;
using pellmar::detail::ParseTraceLevels;
using pellmar::detail::TraceLevels;

// Blanks and tabs around names and levels are dropped, blanks inside a name stay, and empty items
// are skipped. A repeated category keeps its last level. Leading zeros do not count towards the
// limit, so a level may have more than ten digits.
TEST(TraceSettingsTextTest, ParsesListsWithBlanksAndLevelsUpToIntMax) {
  const struct {
    std::string_view list;
    TraceLevels levels;
  } cases[] = {
      {"", {}},
      {" \t ", {}},
      {",, ,\t,", {}},
      {"AppStateChanged:5,*:2", {{"AppStateChanged", 5}, {"*", 2}}},
      {" AppStateChanged : 5 , * : 2 ", {{"AppStateChanged", 5}, {"*", 2}}},
      {"\tA\t:\t1\t,B:2,", {{"A", 1}, {"B", 2}}},
      {"App State:3", {{"App State", 3}}},
      {"a:b:4", {{"a:b", 4}}},  // the level follows the last ":"
      {"A:1,A:3", {{"A", 3}}},
      {"A:0", {{"A", 0}}},
      {"A:1000010", {{"A", 1000010}}},
      {"A:2147483647", {{"A", INT_MAX}}},
      {"A:000002147483647", {{"A", INT_MAX}}},
      {"A:2147483640,B:214748364", {{"A", 2147483640}, {"B", 214748364}}},
  };
  for (const auto& row : cases) {
    const auto parsed = ParseTraceLevels(row.list);
    ASSERT_TRUE(parsed.has_value()) << '"' << row.list << '"';
    EXPECT_EQ(*parsed, row.levels) << '"' << row.list << '"';
  }
}

// One bad item refuses the whole list, as in "A:3,B". Line ends are not blanks here, and
// 2147483648 is INT_MAX + 1.
TEST(TraceSettingsTextTest, RefusesMalformedLists) {
  for (const std::string_view list :
       {"A", "A:", ":3", " :3", "A: ", "A:x", "A:-1", "A:+1", "A:1 2", "A:3,B",
        "A:3\n", "A:3\r", "A:2147483648", "A:2147483650",
        "A:99999999999999999999", "A:0x10", "A:\xD9\xA3"}) {
    EXPECT_FALSE(ParseTraceLevels(list).has_value()) << '"' << list << '"';
  }
}

// The limit of 200 counts bytes of the value, not characters shown: 5000 bytes of \x01 give 200
// escapes, 800 characters, and then the dots after the closing quote.
TEST(TraceSettingsTextTest, TheReportQuotesTheValueWithNothingRaw) {
  const std::string prefix =
      "pellmar: PELLMAR_TRACE is malformed and was ignored: \"";
  const struct {
    std::string value;
    std::string shown;
  } cases[] = {
      {"A:x", "A:x\"\n"},
      {"", "\"\n"},
      {"x\x1B]0;t\x07\n", "x\\x1B]0;t\\x07\\x0A\"\n"},
      {"say \"hi\" \\ there", "say \\x22hi\\x22 \\x5C there\"\n"},
      {"\x7F\xC3\xA9", "\\x7F\\xC3\\xA9\"\n"},
      {std::string(200, 'a'), std::string(200, 'a') + "\"\n"},
      {std::string(201, 'a'), std::string(200, 'a') + "\"...\n"},
      {std::string(5000, '\x01'),
       [] {
         std::string escaped;
         for (int i = 0; i < 200; ++i) escaped += "\\x01";
         return escaped + "\"...\n";
       }()},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(DescribeMalformedTraceEnvironment(row.value), prefix + row.shown);
  }
}

}  // namespace
