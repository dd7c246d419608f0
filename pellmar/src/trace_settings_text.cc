/*
 * Turns a trace setting into a map of levels by category, and builds the report for a refused
 * value. ParseTraceLevels cuts the list at commas and each item at a colon, trims the blanks
 * around both parts and hands the digits to ParseLevel. One bad item refuses the whole list, so no
 * caller sees a partial result.
 */
#include "trace_settings_text.h"

#include <climits>
#include <cstdio>

namespace pellmar::detail {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::size_t kShownValueLength = 200;

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::optional<int> ParseLevel(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  int level = 0;
  for (const char digit : digits) {
    if (digit < '0' || digit > '9') return std::nullopt;
    const int value = digit - '0';
    // Tests before multiplying, since signed overflow is undefined: at level 214748364 the digit 7
    // still fits and gives INT_MAX, while 8 lowers the bound to 214748363 and is refused.
    if (level > (INT_MAX - value) / 10) return std::nullopt;
    level = level * 10 + value;
  }
  return level;
}

}  // namespace

std::optional<TraceLevels> ParseTraceLevels(std::string_view list) {
  TraceLevels levels;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    const std::string_view item = TrimBlanks(list.substr(0, comma));
    list = comma == std::string_view::npos ? std::string_view()
                                           : list.substr(comma + 1);
    // Empty items are skipped, so "a:1,,b:2," parses and an empty list gives an empty map, not
    // nullopt.
    if (item.empty()) continue;
    // The last colon splits, so a category may itself contain colons: "a:b:3" sets "a:b" to 3.
    const std::size_t colon = item.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view category = TrimBlanks(item.substr(0, colon));
    const std::optional<int> level =
        ParseLevel(TrimBlanks(item.substr(colon + 1)));
    if (category.empty() || !level) return std::nullopt;
    // A category listed twice keeps its later level.
    levels[std::string(category)] = *level;
  }
  return levels;
}

std::string DescribeMalformedTraceEnvironment(std::string_view value) {
  std::string line = "pellmar: PELLMAR_TRACE is malformed and was ignored: \"";
  for (const char unit : value.substr(0, kShownValueLength)) {
    const auto byte = static_cast<unsigned char>(unit);
    // Quotes and backslashes are escaped too, so the closing quote and the escapes stay
    // unambiguous.
    if (byte < 0x20 || byte > 0x7E || unit == '"' || unit == '\\') {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      line += escaped;
    } else {
      line += unit;
    }
  }
  line += value.size() > kShownValueLength ? "\"...\n" : "\"\n";
  return line;
}

}  // namespace pellmar::detail
