// What a musician gives the tool: several values on a line of standard input
// with comments, names and ranges for freq, names in the --lang language,
// and cents with decimals.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tool_run.h"

namespace {

using halvex::tool::testing::Lines;
using halvex::tool::testing::RunTool;
using halvex::tool::testing::ToolRun;

// U+266F, the sharp sign, in UTF-8. Names are printed with it by default, while input and --ascii
// output use "#".
const std::string kSharp = "\xE2\x99\xAF";
const std::string kReFr =
    "R\xC3\xA9";  // "Ré", the French letter of D, in UTF-8
// Begins with a space because the quoted word is put in front of it.
const std::string kNotAName =
    " is not a note name (a letter A to G, then # or b if wanted, then the "
    "octave number: A4, C#5, Bb3)";

// One run that reads standard input. The args name no operand and no "-", since ExpectRuns adds
// the dash itself and needs the bare form for its second run.
struct InputCase {
  std::vector<std::string> args;
  std::string input;
  int status;
  std::vector<std::string> out;
  std::vector<std::string> err;
};

void ExpectRuns(const InputCase& row) {
  // Read with "-", and with no operand from a standard input that is no
  // terminal.
  std::vector<std::string> dashed = row.args;
  dashed.push_back("-");
  // Both ways of reading must agree in status, answers and errors; the last argument of the second
  // call says that the input is no terminal.
  for (const ToolRun& run :
       {RunTool(dashed, row.input), RunTool(row.args, row.input, false)}) {
    EXPECT_EQ(run.status, row.status) << row.input;
    EXPECT_EQ(Lines(run.out), row.out) << row.input;
    EXPECT_EQ(Lines(run.err), row.err) << row.input;
  }
}

TEST(HalvexCliInputsTest, StandardInputHoldsWordsCommentsAndBlankLines) {
  const InputCase cases[] = {
      {{"note"},
       "82.41 110 146.83\n# the open strings\n\n \t\r\n196\t246.94  "
       "329.63 # high E\n",
       0,
       {"82.41 Hz  E2  +0 cents  MIDI 40", "110 Hz  A2  +0 cents  MIDI 45",
        "146.83 Hz  D3  +0 cents  MIDI 50", "196 Hz  G3  +0 cents  MIDI 55",
        "246.94 Hz  B3  +0 cents  MIDI 59", "329.63 Hz  E4  +0 cents  MIDI 64"},
       {}},
      // The line and the word of each fault, the rest answered; a "#" inside
      // a word starts no comment.
      {{"note"},
       "440 4x0 880\n#440\n220#x 110\n",
       2,
       {"440 Hz  A4  +0 cents  MIDI 69", "880 Hz  A5  +0 cents  MIDI 81",
        "110 Hz  A2  +0 cents  MIDI 45"},
       {"halvex note: line 1: '4x0' is not a number (expected a frequency in "
        "hertz)",
        "halvex note: line 3: '220#x' is not a number (expected a frequency "
        "in hertz)"}},
      {{"note"}, "# nothing but a comment\n\n", 0, {}, {}},
      {{"freq"},
       "A4 C#5 # sharps are no comments\nC4..D4\n",
       0,
       {"A4  440 Hz  MIDI 69", "C" + kSharp + "/Db5  554.36523 Hz  MIDI 73",
        "C4  261.62558 Hz  MIDI 60",
        "C" + kSharp + "/Db4  277.18262 Hz  MIDI 61",
        "D4  293.66476 Hz  MIDI 62"},
       {}},
      {{"freq"},
       "A4 X4\n\nC5..C4 A0\n",
       2,
       {"A4  440 Hz  MIDI 69", "A0  27.5 Hz  MIDI 21"},
       {"halvex freq: line 1: 'X4'" + kNotAName,
        "halvex freq: line 3: range 'C5..C4' runs downwards: give its lower "
        "note first"}},
  };
  for (const InputCase& row : cases) ExpectRuns(row);
}

// Words are taken from left to right: a whole number is a NOTE and takes the next word as its
// OCTAVE, anything else is read as a name. In "x 3 1.5 4" the x is a bad name, 3 takes 1.5 as its
// octave and fails, and 4 is left with nothing after it. In "13 4 C4" the bad 13 still uses up the
// 4, so C4 is read as a name and answered.
TEST(HalvexCliInputsTest, NameReadsNamesAndNoteOctavePairsFromStandardInput) {
  const InputCase cases[] = {
      {{"name"},
       "A4 C#5 0 4\n12 3 # A4 again\n+1 -1 Bb2\n",
       0,
       {"A4", "C" + kSharp + "/Db5", "A4", "A4", "A" + kSharp + "/Bb-1",
        "A" + kSharp + "/Bb2"},
       {}},
      {{"name", "--lang", "fr"},
       kReFr + "4 5 3\n",
       0,
       {kReFr + "4", kReFr + "4"},
       {}},
      // A pair stays on its line; each fault names its line and word.
      {{"name"},
       "0\n4\nx 3 1.5 4\n13 4 C4\n",
       2,
       {"C4"},
       {"halvex name: line 1: NOTE '0' has no OCTAVE after it on its line",
        "halvex name: line 2: NOTE '4' has no OCTAVE after it on its line",
        "halvex name: line 3: 'x'" + kNotAName,
        "halvex name: line 3: OCTAVE '1.5' is not a whole number",
        "halvex name: line 3: NOTE '4' has no OCTAVE after it on its line",
        "halvex name: line 4: NOTE '13' is out of range (0 to 12: 0 = A, 3 = "
        "C, 12 = the A of the next octave)"}},
  };
  for (const InputCase& row : cases) ExpectRuns(row);
  const auto json =
      nlohmann::json::parse(RunTool({"name", "--json", "-"}, "12 3\n").out);
  // The JSON input field joins the two words of a pair. Note 12 of octave 3 is the A that begins
  // the next octave, A4, hence MIDI 69.
  EXPECT_EQ(json["input"], "12 3");
  EXPECT_EQ(json["midi"], 69);
}

// An A4 is waiting in the input, so a run that read the terminal would print an answer; a missing
// operand must be a usage fault instead of a silent wait for typing.
TEST(HalvexCliInputsTest, WithoutOperandsATerminalIsNotRead) {
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"name"},
       "halvex name: no PITCH given (a note name, or NOTE OCTAVE, the "
       "library's numbers)\nhalvex name: see 'halvex help name'\n"},
      {{"freq"},
       "halvex freq: no NAME given (note names)\nhalvex freq: see 'halvex "
       "help freq'\n"},
  };
  for (const auto& row : cases) {
    const ToolRun run = RunTool(row.args, "A4\n", /*inputIsTerminal=*/true);
    EXPECT_EQ(run.status, 2) << row.err;
    EXPECT_EQ(run.out, "") << row.err;
    EXPECT_EQ(run.err, row.err);
  }
}

TEST(HalvexCliInputsTest, FreqGivesEachNoteOfARange) {
  const ToolRun octave = RunTool({"freq", "C4..C5"});
  EXPECT_EQ(octave.status, 0);
  const auto lines = Lines(octave.out);
  // Both ends belong to the range, so MIDI 60 to 72 makes 13 lines. ASSERT stops the test here if
  // lines are missing, before the indexing below could run past the end.
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines.front(), "C4  261.62558 Hz  MIDI 60");
  EXPECT_EQ(lines[1], "C" + kSharp + "/Db4  277.18262 Hz  MIDI 61");
  EXPECT_EQ(lines[9], "A4  440 Hz  MIDI 69");
  EXPECT_EQ(lines.back(), "C5  523.25116 Hz  MIDI 72");

  // The edges of a range: equal ends give one note, letters may be lower case, and ranges mix with
  // single names and follow --a4.
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> out;
  } cases[] = {
      {{"freq", "A4..A4"}, {"A4  440 Hz  MIDI 69"}},
      {{"freq", "B3..c4", "--flats"},
       {"B3  246.94165 Hz  MIDI 59", "C4  261.62558 Hz  MIDI 60"}},
      {{"freq", "A4", "Bb4..B4", "--a4", "442"},
       {"A4  442 Hz  MIDI 69", "A" + kSharp + "/Bb4  468.28268 Hz  MIDI 70",
        "B4  496.12823 Hz  MIDI 71"}},
  };
  for (const auto& row : cases) {
    const ToolRun run = RunTool(row.args);
    EXPECT_EQ(run.status, 0) << row.args[1];
    EXPECT_EQ(Lines(run.out), row.out) << row.args[1];
  }

  const auto json = Lines(RunTool({"freq", "--json", "C4..D4"}).out);
  ASSERT_EQ(json.size(), 3u);
  for (std::size_t i = 0; i < json.size(); ++i) {
    const auto object = nlohmann::json::parse(json[i]);
    // Each note of a range repeats the range as it was typed, so only the other fields tell the
    // objects apart.
    EXPECT_EQ(object["input"], "C4..D4");
    EXPECT_EQ(object["midi"], 60 + static_cast<int>(i));
  }
}

// A bad range is refused whole: C0..B2147483647 starts with notes that could be answered, yet none
// is printed, only the A4 after it. The text is split at its first "..", which leaves 'C5..C6' as
// the last note of "C4..C5..C6". Cb0 is the B below C0, one step under the lowest name taken.
TEST(HalvexCliInputsTest, RangesThatAreNoneAreRefusedAndTheRestAnswered) {
  const struct {
    std::string range;
    std::string err;
  } cases[] = {
      {"C5..C4", "range 'C5..C4' runs downwards: give its lower note first"},
      {"X..C4", "range 'X..C4': 'X'" + kNotAName},
      {"C4..X", "range 'C4..X': 'X'" + kNotAName},
      {"C4..", "'C4..' is not a range of notes (FIRST..LAST: C4..C5)"},
      {"..C4", "'..C4' is not a range of notes (FIRST..LAST: C4..C5)"},
      {"..", "'..' is not a range of notes (FIRST..LAST: C4..C5)"},
      {"C4..C5..C6", "range 'C4..C5..C6': 'C5..C6'" + kNotAName},
      {"Cb0..C1",
       "range 'Cb0..C1': 'Cb0' is below C0, the lowest note name "
       "taken"},
      {"C0..B2147483647",
       "range 'C0..B2147483647': 'B2147483647' is above the largest "
       "frequency a float holds"},
  };
  for (const auto& row : cases) {
    const ToolRun run = RunTool({"freq", row.range, "A4"});
    EXPECT_EQ(run.status, 2) << row.range;
    EXPECT_EQ(run.out, "A4  440 Hz  MIDI 69\n") << row.range;
    EXPECT_EQ(run.err, "halvex freq: " + row.err + "\n");
  }
}

// Whatever the tool prints with --lang it must also take back, and more loosely: small letters
// work, as do the scientific names beside the language's own. The answer uses the chosen language
// either way, so D4 is printed with the French letter.
TEST(HalvexCliInputsTest, NamesAreReadInTheLanguageTheyArePrintedIn) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> out;
  } cases[] = {
      {{"freq", "--lang", "fr", kReFr + "4"},
       {kReFr + "4  293.66476 Hz  MIDI 62"}},
      // The scientific names still work, and take the place of none.
      {{"freq", "--lang", "fr", "D4", "do4"},
       {kReFr + "4  293.66476 Hz  MIDI 62", "Do4  261.62558 Hz  MIDI 60"}},
      {{"freq", "--lang", "it", "re4", "sib3", "Sol#2", "--ascii"},
       {"Re4  293.66476 Hz  MIDI 62", "La#/Sib3  233.08188 Hz  MIDI 58",
        "Sol#/Lab2  103.82617 Hz  MIDI 44"}},
      {{"name", "--lang", "es", "Fa#3"}, {"Fa" + kSharp + "/Solb3"}},
      {{"name", "--lang", "fr", kReFr + "4"}, {kReFr + "4"}},
  };
  for (const auto& row : cases) {
    const ToolRun run = RunTool(row.args);
    EXPECT_EQ(run.status, 0) << row.args[3];
    EXPECT_EQ(run.err, "") << row.args[3];
    EXPECT_EQ(Lines(run.out), row.out) << row.args[3];
  }
  const auto range =
      Lines(RunTool({"freq", "--lang", "fr", kReFr + "4..Do5"}).out);
  // The range runs from MIDI 62 to 72, which is 11 notes, and mixes a name holding a two-byte
  // letter with a plain one.
  ASSERT_EQ(range.size(), 11u);
  EXPECT_EQ(range.front(), kReFr + "4  293.66476 Hz  MIDI 62");
  EXPECT_EQ(range.back(), "Do5  523.25116 Hz  MIDI 72");
  // Without --lang, and after a run with it, the letters are A to G alone.
  const ToolRun plain = RunTool({"freq", kReFr + "4", "Do4"});
  EXPECT_EQ(plain.status, 2);
  EXPECT_EQ(Lines(plain.err), (std::vector<std::string>{
                                  "halvex freq: '" + kReFr + "4'" + kNotAName,
                                  "halvex freq: 'Do4'" + kNotAName}));
}

// The cents are 1200 * log2(f / 440): for 432 Hz that is -31.766654, shown as -32, -31.77 or in
// full by the number of decimals. 439.99975 is rounded to the nearest float, printed as 439.99976,
// which lies 0.000961 cents below A4: visible with six decimals, but all zeros with two. A
// frequency outside the range has no cents, so the option changes nothing there.
TEST(HalvexCliInputsTest, CentsDecimals) {
  const struct {
    const char* decimals;
    const char* frequency;
    std::string out;
  } cases[] = {
      {"0", "432", "432 Hz  A4  -32 cents  MIDI 69"},
      {"2", "432", "432 Hz  A4  -31.77 cents  MIDI 69"},
      {"6", "432", "432 Hz  A4  -31.766654 cents  MIDI 69"},
      {"1", "452", "452 Hz  A4  +46.6 cents  MIDI 69"},
      {"2", "261.63", "261.63 Hz  C4  +0.03 cents  MIDI 60"},
      {"2", "27.4", "27.4 Hz  A0  -6.31 cents  MIDI 21"},
      // Digits that are all zero carry "+", as whole cents do.
      {"2", "439.99975", "439.99976 Hz  A4  +0.00 cents  MIDI 69"},
      {"6", "439.99975", "439.99976 Hz  A4  -0.000961 cents  MIDI 69"},
      {"3", "30000", "30000 Hz  above the range of notes"},
  };
  for (const auto& row : cases) {
    const ToolRun run =
        RunTool({"note", "--cents-decimals", row.decimals, row.frequency});
    EXPECT_EQ(run.status, 0) << row.out;
    EXPECT_EQ(run.out, row.out + "\n");
  }
  // Without the option, whole cents as before; JSON keeps every digit.
  EXPECT_EQ(RunTool({"note", "432"}).out, "432 Hz  A4  -32 cents  MIDI 69\n");
  EXPECT_EQ(RunTool({"note", "--json", "432"}).out,
            RunTool({"note", "--json", "--cents-decimals", "2", "432"}).out);

  // The values stand just outside 0 to 6, are no whole numbers, or are too large for an int; all
  // get one message. "-1" is read as the option's value although it begins with a dash.
  for (const char* refused : {"7", "-1", "x", "", "2.5", "99999999999"}) {
    const ToolRun run = RunTool({"note", "--cents-decimals", refused, "440"});
    EXPECT_EQ(run.status, 2) << refused;
    EXPECT_EQ(run.out, "") << refused;
    EXPECT_EQ(run.err, std::string("halvex note: --cents-decimals '") +
                           refused + "' is not a whole number from 0 to 6\n");
  }
}

}  // namespace
