// How the tool reads its arguments: "--" anywhere, numbers that begin with
// "-", numbers beyond the range of a double, unknown names, and every fault
// of its arguments in its own words.

#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include "cli/parse_failures.h"
#include "tool_run.h"

namespace {

using halvex::tool::testing::Lines;
using halvex::tool::testing::RunTool;
using halvex::tool::testing::ToolRun;

const std::string kBelow = "below the range of notes";
const std::string kAbove = "above the range of notes";
const std::string kNotAFrequency = "not a frequency";
const std::string kSubcommands =
    "note, name, freq, handler, handlers, lifecycle or help";

TEST(HalvexCliArgumentsTest, NumbersThatLookLikeOptionsAreFrequencies) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> out;
  } cases[] = {
      {{"note", "-inf", "-nan", "-.5", "-5"},
       {"-inf Hz  " + kBelow, "-nan Hz  " + kNotAFrequency,
        "-0.5 Hz  " + kBelow, "-5 Hz  " + kBelow}},
      {{"note", "440", "--", "-inf"},
       {"440 Hz  A4  +0 cents  MIDI 69", "-inf Hz  " + kBelow}},
      {{"note", "440", "--", "--json"}, {"440 Hz  A4  +0 cents  MIDI 69"}},
      {{"note", "--a4", "432", "-.5", "--ascii", "466.16"},
       {"-0.5 Hz  " + kBelow, "466.16 Hz  A#/Bb4  +32 cents  MIDI 70"}},
      {{"note", "--a4=432", "432"}, {"432 Hz  A4  +0 cents  MIDI 69"}},
      // CLI11 takes these itself; the shim marks only what it misreads.
      {{"note", "-5", "-1e3", "440"},
       {"-5 Hz  " + kBelow, "-1000 Hz  " + kBelow,
        "440 Hz  A4  +0 cents  MIDI 69"}},
      {{"note", "440", "-inf", "--ascii", "466.16", "-.5"},
       {"440 Hz  A4  +0 cents  MIDI 69", "-inf Hz  " + kBelow,
        "466.16 Hz  A#/Bb4  +0 cents  MIDI 70", "-0.5 Hz  " + kBelow}},
      {{"note", "--", "440", "--", "-x"}, {"440 Hz  A4  +0 cents  MIDI 69"}},
      {{"name", "--flats", "1", "--", "-1"}, {"Bb-1"}},
      {{"name", "1", "--flats", "4"}, {"Bb4"}},
      {{"name", "--", "1", "4"},
       {"A"
        "\xE2\x99\xAF"
        "/Bb4"}},
  };
  // Only standard output is compared here. An operand such as the "--json" after "--" is a fault,
  // reported on standard error, so it leaves no line in the expected output while the other
  // frequencies are still answered.
  for (const auto& row : cases) {
    const ToolRun run = RunTool(row.args);
    EXPECT_EQ(Lines(run.out), row.out) << row.args.back();
  }
  // A value that begins with "-" is the option's, whatever follows the "-".
  for (const char* value : {"-5", "-1e3", "-inf", "-.5"}) {
    // The value is refused as a pitch and not reported as a missing value or an unknown option,
    // which shows that it reached --a4.
    const ToolRun run = RunTool({"note", "--a4", value, "440"});
    EXPECT_EQ(run.status, 2) << value;
    EXPECT_EQ(run.err, std::string("halvex note: --a4 '") + value +
                           "' is not a positive frequency in hertz\n");
  }
  EXPECT_EQ(RunTool({"name", "--lang", "-inf", "A4"}).err,
            "halvex name: --lang '-inf' is none of fr, it, es\n");
  // What follows "--" is never an option, and a positional argument before
  // it does not end the options.
  const ToolRun json = RunTool({"note", "440", "--json", "--", "--json"});
  EXPECT_EQ(json.status, 2);
  // An opening brace is enough to show that the first --json took effect as an option. The 440 is
  // answered even though the second one, read as an operand, makes the status 2.
  EXPECT_EQ(json.out.substr(0, 1), "{");
  EXPECT_EQ(json.err,
            "halvex note: '--json' is not a number (expected a frequency in "
            "hertz)\n");
}

// A number too large or too small is still a number, so these runs end with status 0. 1e309 is
// beyond the largest double, about 1.8e308, and 1e39 fits a double but not a float, whose largest
// is about 3.4e38; both print as inf. 1e-400 becomes 0, whereas 1e-45 rounds to the smallest
// positive float, printed as 44 zeros after the point and then a 1.
TEST(HalvexCliArgumentsTest, NumbersBeyondTheRangeRoundAsStrtodDoes) {
  const std::string digits400(400, '9');
  const struct {
    std::string text;
    std::string out;
  } cases[] = {
      {"1e309", "inf Hz  " + kAbove},
      {digits400, "inf Hz  " + kAbove},
      {"-" + digits400, "-inf Hz  " + kBelow},
      {"1e39", "inf Hz  " + kAbove},  // beyond the float the library takes
      {"1e-400", "0 Hz  " + kBelow},
      {"+1e-50", "0 Hz  " + kBelow},
      {"1e-45", "0." + std::string(44, '0') + "1 Hz  " + kBelow},
      {"INFINITY", "inf Hz  " + kAbove},
  };
  for (const auto& row : cases) {
    const ToolRun run = RunTool({"note", row.text});
    EXPECT_EQ(run.status, 0) << row.text;
    EXPECT_EQ(run.out, row.out + "\n") << row.text;
  }
  // Reading is stricter than strtod alone, which would take 0x10 as 16, skip the space before 440
  // and stop quietly after the 1 of "1e" or "1_000". The "--" keeps "--5" from being read as an
  // option, so the text itself is what gets refused.
  for (const char* notNumbers : {"0x10", "1e", "--5", "+-5", "++5", " 440",
                                 "440 ", "4,40", "", "nan(", "1_000"}) {
    const ToolRun run = RunTool({"note", "--", notNumbers});
    EXPECT_EQ(run.status, 2) << notNumbers;
    EXPECT_EQ(run.out, "") << notNumbers;
  }
}

// Covers both ends of a 32-bit int: the first value outside is refused by name, the last one
// inside is answered.
TEST(HalvexCliArgumentsTest, WholeNumbersOutOfRangeAreSaidToBe) {
  const ToolRun big = RunTool({"name", std::string(400, '1'), "4"});
  EXPECT_EQ(big.status, 2);
  // A long word is cut to its first 60 characters, and the dots stand outside the quotes so they
  // are not taken for part of it.
  EXPECT_EQ(big.err, "halvex name: NOTE '" + std::string(60, '1') +
                         "'... is out of range (-2147483648 to 2147483647)\n");
  const ToolRun small = RunTool({"name", "0", "-2147483649"});
  EXPECT_EQ(small.err,
            "halvex name: OCTAVE '-2147483649' is out of range (-2147483648 "
            "to 2147483647)\n");
  // The library's octaves begin at A, so note 3, a C, already carries the next octave number in
  // its printed name. The largest int therefore prints as 2147483648, a sum that an int could not
  // hold.
  EXPECT_EQ(RunTool({"name", "3", "2147483647"}).out, "C2147483648\n");
  EXPECT_EQ(RunTool({"name", "0", "-2147483648"}).out, "A-2147483648\n");
  EXPECT_EQ(RunTool({"name", "1.5", "4"}).err,
            "halvex name: NOTE '1.5' is not a whole number\n");
}

// Scaling by 440 / a4 must give a finite factor: for 1e-307 it would be 4.4e309, beyond a double,
// and 0 Hz times infinity is NaN. That is why the operand is 0. A pitch of 1e400 reads as infinity
// and is refused in the same words as zero or a negative one.
TEST(HalvexCliArgumentsTest, ReferencePitchMustKeepTheScalingFinite) {
  const struct {
    const char* a4;
    const char* why;
  } refused[] = {
      {"1e-307", "is too low: scaling frequencies to it overflows"},
      {"4.9e-324", "is too low: scaling frequencies to it overflows"},
      {"0", "is not a positive frequency in hertz"},
      {"-440", "is not a positive frequency in hertz"},
      {"1e400", "is not a positive frequency in hertz"},
      {"nan", "is not a positive frequency in hertz"},
      {"x", "is not a positive frequency in hertz"},
      {"", "is not a positive frequency in hertz"},
  };
  for (const auto& row : refused) {
    // Given apart and attached, "--a4=" included.
    for (const ToolRun& run :
         {RunTool({"note", "--a4", row.a4, "0"}),
          RunTool({"note", std::string("--a4=") + row.a4, "--", "0"})}) {
      EXPECT_EQ(run.status, 2) << row.a4;
      EXPECT_EQ(run.out, "") << row.a4;
      // Both spellings must give the same message, so an empty value after "--a4=" counts as a bad
      // value and not as a missing one.
      EXPECT_EQ(run.err, std::string("halvex note: --a4 '") + row.a4 + "' " +
                             row.why + "\n");
    }
  }
  // The smallest accepted pitch: 0 Hz stays 0 Hz, and large values overflow
  // to infinity rather than to NaN.
  const ToolRun low = RunTool({"note", "--a4", "1e-300", "0", "1"});
  EXPECT_EQ(low.status, 0);
  // The factor here is 4.4e302, still finite: 0 times it stays 0, while 1 Hz lands far beyond a
  // float and so above the range.
  EXPECT_EQ(Lines(low.out),
            (std::vector<std::string>{"0 Hz  " + kBelow, "1 Hz  " + kAbove}));
}

// C0 lies 57 semitones below A4 (MIDI 12 against 69), so its frequency is a4 * 2^(-57/12), about
// a4 * 0.03716. The smallest normal float is about 1.1755e-38: a pitch of 3.16e-37 puts C0 at
// 1.1743e-38, just under it, and 3.17e-37 at 1.1781e-38, just over. At the top the largest float
// is about 3.4028e38: 9.2e39 gives 3.419e38, too much, and 9.1e39 gives 3.382e38, which fits.
TEST(HalvexCliArgumentsTest, ReferencePitchMustKeepTheFrequenciesFloats) {
  const std::string tooLow =
      "is too low: the frequency of C0, the lowest note, underflows a float";
  const std::string tooHigh =
      "is too high: the frequency of C0, the lowest note, overflows a float";
  const struct {
    const char* a4;
    std::string why;
  } refused[] = {
      {"1e-300", tooLow},
      {"1e-38", tooLow},  // A4 a normal float, C0 not
      {"3.16e-37", tooLow},
      {"1e-307", tooLow},
      {"9.2e39", tooHigh},
      {"1e300", tooHigh},
      {"0", "is not a positive frequency in hertz"},
      {"inf", "is not a positive frequency in hertz"},
  };
  for (const auto& row : refused) {
    // A4 comes before C0 on purpose: the pitch is refused before any note is answered, so even the
    // rows where A4 alone would fit a float print nothing.
    const ToolRun run = RunTool({"freq", "A4", "C0", "--a4", row.a4});
    EXPECT_EQ(run.status, 2) << row.a4;
    EXPECT_EQ(run.out, "") << row.a4;
    EXPECT_EQ(run.err, std::string("halvex freq: --a4 '") + row.a4 + "' " +
                           row.why + "\n");
  }
  // At the edges C0 is a normal float; above it, each note too high for a
  // float is refused on its own.
  const ToolRun low = RunTool({"freq", "C0", "A4", "--a4", "3.17e-37"});
  EXPECT_EQ(low.status, 0);
  EXPECT_EQ(Lines(low.out),
            (std::vector<std::string>{
                "C0  0.000000000000000000000000000000000000011780583 Hz  MIDI "
                "12",
                "A4  0.000000000000000000000000000000000000317 Hz  MIDI 69"}));
  const ToolRun high = RunTool({"freq", "C0", "A4", "--a4", "9.1e39"});
  // A4 would be 9.1e39 itself, beyond a float, so C0 gets the one line of output and A4 its own
  // error.
  EXPECT_EQ(high.status, 2);
  EXPECT_EQ(Lines(high.out).size(), 1u);
  EXPECT_EQ(high.err,
            "halvex freq: 'A4' is above the largest frequency a float holds\n");
}

// Each row is a fault of usage with the first line it must print. The suggestions have a limit:
// "nots" is one letter away from "note" and "--verison" has two letters swapped, but "no", two
// letters short of "note", gets none. A bad first word is the fault reported even when a real
// subcommand follows it.
TEST(HalvexCliArgumentsTest, UnknownNamesAreNamed) {
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"bogus"}, "halvex: unknown subcommand 'bogus'\n"},
      {{"bogus", "note"}, "halvex: unknown subcommand 'bogus'\n"},
      {{"note", "--bogus", "440"}, "halvex note: unknown option '--bogus'\n"},
      {{"note", "440", "-x"}, "halvex note: unknown option '-x'\n"},
      {{"handlers", "x", "--json"},
       "halvex handlers: unexpected argument 'x'\n"},
      {{"name", "1", "2", "3"}, "halvex name: unexpected argument '3'\n"},
      // The closest known name, when one is close.
      {{"nots", "440"},
       "halvex: unknown subcommand 'nots'; did you mean 'note'?\n"},
      {{"Handlers"},
       "halvex: unknown subcommand 'Handlers'; did you mean 'handlers'?\n"},
      {{"note", "--jsn", "440"},
       "halvex note: unknown option '--jsn'; did you mean '--json'?\n"},
      {{"name", "--flat", "A4"},
       "halvex name: unknown option '--flat'; did you mean '--flats'?\n"},
      {{"--verison"},
       "halvex: unknown option '--verison'; did you mean '--version'?\n"},
      {{"no"}, "halvex: unknown subcommand 'no'\n"},
      // What CLI11 would refuse in its own words, each kind in the tool's.
      {{}, "halvex: no subcommand given (" + kSubcommands + ")\n"},
      {{"--"}, "halvex: no subcommand given (" + kSubcommands + ")\n"},
      {{"--", "note"}, "halvex: unexpected argument 'note'\n"},
      {{"note", "--a4"}, "halvex note: no value given for --a4 (HZ)\n"},
      {{"freq", "A4", "--lang"},
       "halvex freq: no value given for --lang (LANG)\n"},
      {{"name", "--translations"},
       "halvex name: no value given for --translations (FILE)\n"},
      {{"name"},
       "halvex name: no PITCH given (a note name, or NOTE OCTAVE, the "
       "library's numbers)\n"},
      {{"freq", "--flats"}, "halvex freq: no NAME given (note names)\n"},
      {{"handler", "--json"},
       "halvex handler: no TEXT given (indexes, GUID texts or names)\n"},
      {{"note", "--lang", "fr", "--lang", "it", "440"},
       "halvex note: --lang is given more than once\n"},
      {{"name", "--lang=fr", "A4", "--lang=fr"},
       "halvex name: --lang is given more than once\n"},
      {{"freq", "--a4", "440", "A4", "--a4=442"},
       "halvex freq: --a4 is given more than once\n"},
      {{"note", "--translations", "a", "--translations", "b"},
       "halvex note: --translations is given more than once\n"},
      {{"note", "--json=maybe", "440"},
       "halvex note: unexpected value 'maybe' for --json, which takes "
       "none\n"},
      {{"handlers", "--tsv=yes"},
       "halvex handlers: unexpected value 'yes' for --tsv, which takes "
       "none\n"},
      {{"lifecycle", "--trace="},
       "halvex lifecycle: unexpected value '' for --trace, which takes "
       "none\n"},
      {{"--version=1"},
       "halvex: unexpected value '1' for --version, which takes none\n"},
      {{"note", "--help=x"},
       "halvex note: unexpected value 'x' for --help, which takes none\n"},
      {{"help", "note", "name"}, "halvex help: unexpected argument 'name'\n"},
  };
  for (const auto& row : cases) {
    const ToolRun run = RunTool(row.args);
    // The label is the message and not an argument, because a row may have no arguments at all and
    // then has no element to print.
    EXPECT_EQ(run.status, 2) << row.err;
    EXPECT_EQ(run.out, "") << row.err;
    // The second line names the help to read, with the same beginning.
    const std::string who = row.err.substr(0, row.err.find(": "));
    // Dropping the seven characters of "halvex " turns "halvex note" into the topic " note"; a
    // message from the tool itself has no topic, so its hint is plain "see 'halvex help'".
    const std::string topic = who == "halvex" ? "" : " " + who.substr(7);
    EXPECT_EQ(run.err, row.err + who + ": see 'halvex help" + topic + "'\n");
  }
  // A request for help wins over the unknown word beside it, which would otherwise give status 2.
  EXPECT_EQ(RunTool({"--help", "bogus"}).status, 0);
  // Flags may be given again.
  EXPECT_EQ(RunTool({"note", "--json", "440", "--json"}).status, 0);
}

// A kind of failure that a later CLI11 might add.
class LaterKind : public CLI::ParseError {
 public:
  // Deriving straight from ParseError makes this match none of the kinds known by name, so it must
  // end at the general text.
  LaterKind() : CLI::ParseError("a later kind of failure", 120) {}
};

// The failures are built by hand, so kinds the command line may not be able to provoke are covered
// too. The expected texts hold nothing of CLI11's own messages or of the names passed in, and
// InvalidError and HorribleError share the general text with the unknown kind.
TEST(HalvexCliArgumentsTest, ParseFailuresAreWordedByKind) {
  const struct {
    // Held by pointer because a ParseError stored by value would be sliced and lose the kind that
    // the wording depends on.
    std::shared_ptr<const CLI::ParseError> failure;
    const char* text;
  } cases[] = {
      {std::make_shared<CLI::RequiredError>("NAME"),
       "a subcommand, argument or option that must be given is missing"},
      {std::make_shared<CLI::RequiredError>(CLI::RequiredError::Subcommand(1)),
       "a subcommand, argument or option that must be given is missing"},
      {std::make_shared<CLI::ArgumentMismatch>(
           CLI::ArgumentMismatch::AtMost("--lang", 1, 2)),
       "an option or argument is given too few or too many values"},
      {std::make_shared<CLI::ArgumentMismatch>(
           CLI::ArgumentMismatch::TypedAtLeast("--a4", 1, "HZ")),
       "an option or argument is given too few or too many values"},
      {std::make_shared<CLI::ConversionError>(
           "--json", std::vector<std::string>{"maybe"}),
       "a value is not of the kind its option takes"},
      {std::make_shared<CLI::ValidationError>("--a4", "not positive"),
       "a value is not one its option takes"},
      {std::make_shared<CLI::ExtrasError>(std::vector<std::string>{"x"}),
       "more arguments are given than are taken"},
      {std::make_shared<CLI::ExcludesError>("--tsv", "--aligned"),
       "options that exclude each other are given"},
      {std::make_shared<CLI::RequiresError>("--a4", "--json"),
       "an option is given without one it needs"},
      {std::make_shared<CLI::InvalidError>("FREQ"),
       "the arguments cannot be read"},
      {std::make_shared<CLI::HorribleError>("x"),
       "the arguments cannot be read"},
      {std::make_shared<LaterKind>(), "the arguments cannot be read"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(halvex::tool::ParseFailureText(*row.failure), row.text)
        << row.failure->what();
  }
}

// The top-level outputs are captured first and serve as the expected text for each subcommand, so
// the spellings of a request cannot drift apart unnoticed.
TEST(HalvexCliArgumentsTest, HelpAndVersionAtEveryLevel) {
  const std::string version = RunTool({"--version"}).out;
  // Searching backwards from position 0 can match only there, which makes this a test of how the
  // text begins. It is an ASSERT because the comparisons below mean little if the version is
  // wrong.
  ASSERT_EQ(version.rfind("halvex ", 0), 0u);
  const std::string topHelp = RunTool({"--help"}).out;
  EXPECT_EQ(RunTool({"help"}).out, topHelp);
  for (const char* command :
       {"note", "name", "freq", "handler", "handlers", "lifecycle", "help"}) {
    const ToolRun run = RunTool({command, "--version"});
    EXPECT_EQ(run.status, 0) << command;
    EXPECT_EQ(run.out, version) << command;
    EXPECT_NE(topHelp.find(command), std::string::npos) << command;
    const ToolRun help = RunTool({"help", command});
    EXPECT_EQ(help.status, 0) << command;
    // "help note" and "note --help" must print the same text, and "help help" is held to that as
    // well.
    EXPECT_EQ(help.out, RunTool({command, "--help"}).out) << command;
  }
  const ToolRun unknown = RunTool({"help", "nam"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err,
            "halvex help: unknown subcommand 'nam'; did you mean 'name'?\n");
  // What the help says of the numbering.
  EXPECT_NE(topHelp.find("middle C = C4 = MIDI 60"), std::string::npos);
  EXPECT_NE(RunTool({"name", "--help"}).out.find("middle C is Do4"),
            std::string::npos);
}

}  // namespace
