// Every message that quotes input shows it escaped and cut, so that input
// cannot drive the terminal or flood it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text/quoted_text.h"
#include "tool_run.h"

namespace {

using halvex::tool::Escaped;
using halvex::tool::kQuotedLengthLimit;
using halvex::tool::Quoted;
using halvex::tool::testing::RunTool;
using halvex::tool::testing::ToolRun;

TEST(QuotedTextTest, EscapesWhatATerminalWouldActOn) {
  const struct {
    std::string text;
    std::string quoted;
  } cases[] = {
      {"plain", "'plain'"},
      {"x\x1B]0;t\x07", "'x\\x1B]0;t\\x07'"},
      {"a\nb\rc\td", "'a\\nb\\rc\\td'"},
      {std::string("\0", 1), "'\\x00'"},
      {"\x7F", "'\\x7F'"},
      {"back\\slash", "'back\\\\slash'"},
      {"\xC2\x9B"
       "31m",
       "'\\u009B31m'"},  // C1 control sequence introducer
      {"\xE2\x80\xAE"
       "abc",
       "'\\u202Eabc'"},               // right-to-left override
      {"\xE2\x80\xA8", "'\\u2028'"},  // line separator
      {"\xE2\x80\xA9", "'\\u2029'"},  // paragraph separator
      // Every bidirectional control: the marks, embeddings, overrides and
      // isolates.
      {"\xD8\x9C", "'\\u061C'"},
      {"\xE2\x80\x8E", "'\\u200E'"},
      {"\xE2\x80\x8F", "'\\u200F'"},
      {"\xE2\x80\xAA", "'\\u202A'"},
      {"\xE2\x80\xAB", "'\\u202B'"},
      {"\xE2\x80\xAC", "'\\u202C'"},
      {"\xE2\x80\xAD", "'\\u202D'"},
      {"\xE2\x81\xA6", "'\\u2066'"},
      {"\xE2\x81\xA7", "'\\u2067'"},
      {"\xE2\x81\xA8", "'\\u2068'"},
      {"\xE2\x81\xA9", "'\\u2069'"},
      // Their neighbours are shown as they are.
      {"\xD8\x9B\xE2\x80\x8D\xE2\x80\xB0\xE2\x81\xA5\xE2\x81\xAA",
       "'\xD8\x9B\xE2\x80\x8D\xE2\x80\xB0\xE2\x81\xA5\xE2\x81\xAA'"},
      {"La\xE2\x99\xAF", "'La\xE2\x99\xAF'"},      // printable stays as it is
      {"\xF0\x9F\x8E\xB5", "'\xF0\x9F\x8E\xB5'"},  // outside the BMP
      {"\xFF\xC3", "'\xEF\xBF\xBD\xEF\xBF\xBD'"},  // invalid UTF-8
      {"", "''"},
  };
  for (const auto& row : cases) {
    // The failure message prints the expected quoted form, not row.text, whose raw control
    // characters would act on the terminal running the tests.
    EXPECT_EQ(Quoted(row.text), row.quoted) << row.quoted;
  }
}

// The limit counts code points, not bytes. A text of exactly kQuotedLengthLimit is left whole, and
// one more character is dropped and marked by dots outside the closing quote.
TEST(QuotedTextTest, CutsLongTextsAtWholeCodePoints) {
  const std::string exact(kQuotedLengthLimit, 'x');
  EXPECT_EQ(Quoted(exact), "'" + exact + "'");
  EXPECT_EQ(Quoted(exact + "y"), "'" + exact + "'...");
  std::string sharps;
  // Each sharp sign takes three bytes, so this text has three times kQuotedLengthLimit bytes and
  // still fits. A limit in bytes would cut it at a third, possibly inside a sign.
  for (std::size_t i = 0; i < kQuotedLengthLimit; ++i) sharps += "\xE2\x99\xAF";
  EXPECT_EQ(Quoted(sharps + "\xE2\x99\xAF"), "'" + sharps + "'...");
  // An escape counts as one code point of the input.
  EXPECT_EQ(Escaped("\x1B\x1B\x1B", 2), "\\x1B\\x1B...");
}

TEST(HalvexCliQuotingTest, EveryMessageQuotingInputEscapesIt) {
  // ESC ] 0 ; text BEL is the sequence by which many terminals set the window title. Shown raw, it
  // would take effect when the message is printed.
  const std::string hostile = "x\x1B]0;t\x07";
  const std::string shown = "'x\\x1B]0;t\\x07'";
  // One row for each place that quotes: an operand, a line of input, an option's value, a
  // subcommand, an option name and a surplus argument. `input` matters only to the row that reads
  // "-".
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string err;
  } cases[] = {
      {{"note", hostile},
       "",
       "halvex note: " + shown +
           " is not a number (expected a frequency in hertz)\n"},
      {{"note", "-"},
       hostile + "\n",
       "halvex note: line 1: " + shown +
           " is not a number (expected a frequency in hertz)\n"},
      {{"note", "--a4", hostile, "440"},
       "",
       "halvex note: --a4 " + shown +
           " is not a positive frequency in hertz\n"},
      {{"name", hostile, "4"},
       "",
       "halvex name: NOTE " + shown + " is not a whole number\n"},
      {{"handler", hostile},
       "",
       "halvex handler: " + shown +
           " is neither the index (0 to 12), the GUID nor the name of a "
           "native handler\n"},
      {{hostile},
       "",
       "halvex: unknown subcommand " + shown + "\nhalvex: see 'halvex help'\n"},
      {{"note", "--" + hostile},
       "",
       "halvex note: unknown option '--x\\x1B]0;t\\x07'"
       "\nhalvex note: see 'halvex help note'\n"},
      {{"name", "1", "2", hostile},
       "",
       "halvex name: unexpected argument " + shown +
           "\nhalvex name: see 'halvex help name'\n"},
  };
  for (const auto& row : cases) {
    const ToolRun run = RunTool(row.args, row.input);
    // Just nonzero, because the statuses differ: a handler that is not found gives 1, while bad
    // usage gives 2.
    EXPECT_NE(run.status, 0) << row.err;
    // The whole message is compared, so a second, unescaped copy of the input anywhere in it would
    // fail as well.
    EXPECT_EQ(run.err, row.err);
  }
}

TEST(HalvexCliQuotingTest, LongArgumentsAreCut) {
  // The text is all digits, which `handler` could take for an index. At 1000 digits it fits no
  // integer type, and it must be refused like an unknown name.
  const std::string longText(1000, '7');
  const ToolRun run = RunTool({"handler", longText});
  // The dots follow the closing quote, so they cannot be mistaken for part of the input.
  EXPECT_EQ(run.err, "halvex handler: '" +
                         longText.substr(0, kQuotedLengthLimit) +
                         "'... is neither the index (0 to 12), the GUID nor "
                         "the name of a native handler\n");
  // So is a value given to a flag.
  const ToolRun flagValue = RunTool({"note", "--json=\x1B" + longText, "440"});
  EXPECT_EQ(flagValue.status, 2);
  // The ESC is shown as four characters but counts as one towards the limit, which leaves room for
  // kQuotedLengthLimit - 1 sevens after it.
  EXPECT_EQ(flagValue.err,
            "halvex note: unexpected value '\\x1B" +
                longText.substr(0, kQuotedLengthLimit - 1) +
                "'... for --json, which takes none\nhalvex note: see 'halvex "
                "help note'\n");
}

}  // namespace
