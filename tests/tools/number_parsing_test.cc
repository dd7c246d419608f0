/*
 * Checks how numbers are read from text and written back as plain text or JSON. The parsers accept
 * a string only as a whole: the real ones return an empty optional otherwise, and the integer one
 * returns a kind beside its value. The formatting tests feed what they write to ParseFloat again,
 * so a fault in that parser can show up there too. Each table row stands alone, and the tests can
 * run in any order.
 */
#include "text/number_parsing.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "text/number_formatting.h"

namespace {

using halvex::tool::JsonNumber;
using halvex::tool::ParseDouble;
using halvex::tool::ParseFloat;
using halvex::tool::ParseInteger;
using halvex::tool::PlainText;
using halvex::tool::ShortestText;
using halvex::tool::WholeNumber;

// Expected for text that spells infinity and also for finite text too large for a double, such as
// 1e309.
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(NumberParsingTest, RealsInEveryForm) {
  // Overflow and underflow are results, not failures: 1e309 becomes infinity and 1e-400 becomes
  // zero.
  const struct {
    std::string text;
    double value;
  } cases[] = {
      {"440", 440.0},
      {"+440", 440.0},
      {"-.5", -0.5},
      {"1e3", 1000.0},
      {"1E+3", 1000.0},
      {"inf", kInf},
      {"-Infinity", -kInf},
      {"1e309", kInf},
      {"-1e309", -kInf},
      {"1e-400", 0.0},
      {"0.1", 0.1},
      {"5.", 5.0},
      {std::string(400, '9'), kInf},
      {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
  };
  for (const auto& row : cases) {
    const std::optional<double> parsed = ParseDouble(row.text);
    // An assertion that ends the test, because the next line dereferences the optional.
    ASSERT_TRUE(parsed.has_value()) << row.text;
    EXPECT_EQ(*parsed, row.value) << row.text;
  }
  // Zero and minus zero compare equal, so the kept sign needs a check of its own.
  EXPECT_TRUE(std::signbit(*ParseDouble("-1e-400")));
  EXPECT_TRUE(std::isnan(*ParseDouble("-nan")));
  EXPECT_TRUE(std::isnan(*ParseDouble("nan(123)")));
  // No usable prefix is taken: "1e" is not read as 1, nor "1,5" as 1. Spaces, hexadecimal and a
  // second sign are refused as well.
  for (const char* text : {"", "+", "-", "x", "0x10", "1e", " 1", "1 ", "--1",
                           "+-1", "++1", "1,5", "nan(", "infinit"}) {
    EXPECT_FALSE(ParseDouble(text).has_value()) << text;
    EXPECT_FALSE(ParseFloat(text).has_value()) << text;
  }
}

// The text lies just above 1 + 2^-24, the midpoint between 1 and the next float, 1 + 2^-23. A
// double cannot hold the tiny excess, so it would keep the exact midpoint, and the tie would then
// go to the even neighbor, 1.
TEST(NumberParsingTest, FloatsRoundOnceFromTheText) {
  // Through a double first, this text would round to the float below.
  EXPECT_EQ(*ParseFloat("1.00000005960464477539062500001"),
            1.00000011920928955078125f);
  EXPECT_EQ(*ParseFloat("3.5e38"), std::numeric_limits<float>::infinity());
  // The smallest float is about 1.4e-45. 1e-46 is below half of it and rounds to zero; 1e-45 is
  // above half and rounds up to it.
  EXPECT_EQ(*ParseFloat("1e-46"), 0.0f);
  EXPECT_EQ(*ParseFloat("1e-45"), std::numeric_limits<float>::denorm_min());
}

TEST(NumberParsingTest, WholeNumbers) {
  // Digits that do not fit an int are told apart from text that is no whole number. The form
  // decides, not the value, so 1e3 is kNotWhole. Whatever is not valid comes with the value 0.
  const struct {
    std::string text;
    WholeNumber kind;
    int value;
  } cases[] = {
      {"0", WholeNumber::kValid, 0},
      {"+12", WholeNumber::kValid, 12},
      {"-2147483648", WholeNumber::kValid, std::numeric_limits<int>::min()},
      {"2147483647", WholeNumber::kValid, std::numeric_limits<int>::max()},
      {"2147483648", WholeNumber::kOutOfRange, 0},
      {"-2147483649", WholeNumber::kOutOfRange, 0},
      {std::string(400, '1'), WholeNumber::kOutOfRange, 0},
      {"1.5", WholeNumber::kNotWhole, 0},
      {"1e3", WholeNumber::kNotWhole, 0},
      {"", WholeNumber::kNotWhole, 0},
      {"x", WholeNumber::kNotWhole, 0},
      {"+-1", WholeNumber::kNotWhole, 0},
  };
  for (const auto& row : cases) {
    const auto parsed = ParseInteger(row.text);
    EXPECT_EQ(parsed.kind, row.kind) << row.text;
    EXPECT_EQ(parsed.value, row.value) << row.text;
  }
}

// The text has just enough digits to pick out one float: 1e-45 does for the smallest, since its
// neighbors are 0 and about 2.8e-45.
TEST(NumberFormattingTest, ShortestTextReadsBackAsTheSameFloat) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {28159.99f, "28159.99"},
      {28160.0f, "28160"},
      {0.1f, "0.1"},
      {-0.0f, "-0"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::infinity(), "inf"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(ShortestText(row.value), row.text);
    EXPECT_EQ(*ParseFloat(ShortestText(row.value)), row.value) << row.text;
  }
  // NaN is not equal to itself, so it cannot be a row of the table, which compares values.
  EXPECT_EQ(ShortestText(std::nanf("")), "nan");
}

TEST(NumberFormattingTest, PlainTextAndJsonCarryTheSameFloat) {
  constexpr float kMax = std::numeric_limits<float>::max();
  // Plain text has no exponent and fills up with zeros after the shortest digits: the largest
  // float is 34028235 followed by 31 zeros, not its exact integer value. JSON keeps the exponent
  // and writes minus zero as -0.0.
  const struct {
    float value;
    const char* plain;
    const char* json;
  } cases[] = {
      {100000.0f, "100000", "100000"},
      {466.16f, "466.16", "466.16"},
      {440.0f, "440", "440"},
      {28159.99f, "28159.99", "28159.99"},
      {0.1f, "0.1", "0.1"},
      {-0.0f, "-0", "-0.0"},
      {1e20f, "100000000000000000000", "1e+20"},
      {kMax, "340282350000000000000000000000000000000", "3.4028235e+38"},
      {std::numeric_limits<float>::denorm_min(),
       "0.000000000000000000000000000000000000000000001", "1e-45"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(PlainText(row.value), row.plain);
    // The dumped text is compared because a float simply widened to double would show extra
    // digits: 466.16f is exactly 466.160003662109375.
    const std::string json = JsonNumber(row.value).dump();
    EXPECT_EQ(json, row.json) << row.plain;
    EXPECT_EQ(*ParseFloat(json), row.value) << row.plain;
    EXPECT_EQ(*ParseFloat(PlainText(row.value)), row.value) << row.plain;
  }
  for (const float notFinite :
       {std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), std::nanf("")}) {
    // JSON has no form for infinity or NaN, so they become null.
    EXPECT_TRUE(JsonNumber(notFinite).is_null());
  }
}

}  // namespace
