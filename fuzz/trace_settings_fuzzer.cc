// Feeds arbitrary lists to the trace settings parser, beside a plain model of
// the list form, and checks that a list that parses reads back the same
// levels through TraceEnabled, that a refused list changes nothing, and that
// the report of a refused value quotes it in printable ASCII alone.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <pellmar/standin/trace_settings.h>

#include "trace_settings_text.h"

namespace {

namespace trace = pellmar::trace;
using pellmar::detail::TraceLevels;

// One list is read by Model, by ParseTraceLevels and by the public ParseTraceSettings. All three
// must agree on whether it is accepted, and the first two on the levels. A level for "fuzz:kept"
// is planted before the public parse as a witness: it must survive a refused list and be gone
// after an accepted one that does not name it. The trace settings outlive a call, so both ways out
// clear them for the next input.
void Require(bool passed, const char* what) {
  if (passed) return;
  std::fprintf(stderr, "check failed: %s\n", what);
  std::abort();
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

// An item splits at its last colon, so a category may hold colons: "a:b:3" sets "a:b" to 3. Empty
// items are skipped, which makes "" and ",," valid lists with no levels, while one bad item
// refuses the whole list.
std::optional<TraceLevels> Model(std::string_view list) {
  TraceLevels levels;
  std::size_t start = 0;
  // The last piece takes comma as size(), so start becomes size() + 1 and the loop ends. A start
  // equal to size() still gets a turn, for the empty piece after a trailing comma.
  while (start <= list.size()) {
    std::size_t comma = list.find(',', start);
    if (comma == std::string_view::npos) comma = list.size();
    const std::string_view item = Trim(list.substr(start, comma - start));
    start = comma + 1;
    if (item.empty()) continue;
    const std::size_t colon = item.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view category = Trim(item.substr(0, colon));
    const std::string_view digits = Trim(item.substr(colon + 1));
    if (category.empty() || digits.empty()) return std::nullopt;
    long long level = 0;
    for (const char digit : digits) {
      if (digit < '0' || digit > '9') return std::nullopt;
      level = level * 10 + (digit - '0');
      // Tested after each digit, so level is at most INT_MAX before the next multiplication and
      // long long cannot overflow, however many digits follow. With a 32-bit int, 2147483647
      // passes and 2147483648 is refused.
      if (level > INT_MAX) return std::nullopt;
    }
    // Assignment lets the last of several items for a category win: "a:1,a:2" gives 2.
    levels[std::string(category)] = static_cast<int>(level);
  }
  return levels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  // The public parse takes a C string: the list ends at the first NUL.
  std::string list(reinterpret_cast<const char*>(data), size);
  // Without this cut, ParseTraceLevels and Model would read bytes that c_str() hides from
  // ParseTraceSettings, and the answers could differ.
  list.resize(list.find('\0') == std::string::npos ? list.size()
                                                   : list.find('\0'));

  const auto parsed = pellmar::detail::ParseTraceLevels(list);
  const auto expected = Model(list);
  Require(parsed.has_value() == expected.has_value(),
          "the parser accepts the lists of the model");

  const std::int32_t countBefore = trace::TraceChangeCount();
  trace::SetTraceLevel("fuzz:kept", 7);
  // Read after the witness is planted, so that its own change does not count against a refused
  // list.
  const std::int32_t countAtParse = trace::TraceChangeCount();
  const bool accepted = trace::ParseTraceSettings(list.c_str());
  Require(accepted == parsed.has_value(),
          "ParseTraceSettings accepts the same lists");
  Require(trace::TraceChangeCount() != -1 && countBefore != -1,
          "the change count is never -1");

  if (!accepted) {
    Require(trace::TraceChangeCount() == countAtParse,
            "a refused list changes nothing");
    Require(trace::TraceEnabled("fuzz:kept", 7, false),
            "a refused list leaves the settings");
    const std::string report =
        pellmar::detail::DescribeMalformedTraceEnvironment(list);
    Require(report.size() < 80 + 4 * 200 && report.back() == '\n',
            "the report is one line of bounded length");
    // Stops before the last character, the newline checked above, which is outside the printable
    // range.
    for (std::size_t i = 0; i + 1 < report.size(); ++i) {
      Require(report[i] >= 0x20 && report[i] <= 0x7E,
              "the report is printable ASCII");
    }
    trace::ClearTraceSettings();
    return 0;
  }

  Require(*parsed == *expected, "the parser gives the model's levels");
  for (const auto& [category, level] : *parsed) {
    Require(!category.empty() && level >= 0, "categories and levels in range");
    Require(trace::TraceEnabled(category.c_str(), level, false),
            "each category is traced up to its level");
    // At INT_MAX there is no higher level to ask about, and level + 1 would overflow.
    if (level < INT_MAX) {
      Require(!trace::TraceEnabled(category.c_str(), level + 1, false),
              "and no further");
    }
  }
  // A list may itself name "fuzz:kept"; its level was then checked in the loop above and the
  // default has no say. Otherwise "*" decides, and asking at level 0 is enough because no parsed
  // level is below 0.
  if (parsed->find("fuzz:kept") == parsed->end()) {
    Require(trace::TraceEnabled("fuzz:kept", 0, true) ==
                (parsed->find("*") != parsed->end()),
            "a category without a setting goes by the default");
    Require(!trace::TraceEnabled("fuzz:kept", 0, false),
            "the earlier settings are replaced whole");
  }
  trace::ClearTraceSettings();
  return 0;
}
