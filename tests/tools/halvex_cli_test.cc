/*
 * Runs the halvex tool's commands through RunTool and pins down their answers, messages and exit
 * statuses. A test hands over an argument list and, where it matters, the text of standard input
 * and whether input and output are terminals. It then checks the returned status, out and err,
 * splitting text with Lines or parsing it with nlohmann::json. Answers belong in out and
 * complaints in err; the status is 0 for success, 1 when a handler is not found and 2 for bad
 * operands or usage. Many expected texts are exact, so a change of wording or number format must
 * be made here too.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <halvex/utility.h>
#include <halvex/version.h>

#include "tool_run.h"

namespace {

using halvex::tool::testing::Lines;
using halvex::tool::testing::RunTool;
using halvex::tool::testing::ToolRun;

const std::string kSharp = "\xE2\x99\xAF";  // U+266F in UTF-8

// A frequency without a note is an answer, not a fault, so the status stays 0 even for -5 and nan.
// -5 must also be taken as an operand and not as an option. 452 Hz lies 1200 * log2(452 / 440) =
// 46.6 cents above A4, shown as +47.
TEST(HalvexCliNoteTest, AnswersEachFrequency) {
  const ToolRun run =
      RunTool({"note", "440", "261.63", "452", "-5", "nan", "30000"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                "440 Hz  A4  +0 cents  MIDI 69",
                                "261.63 Hz  C4  +0 cents  MIDI 60",
                                "452 Hz  A4  +47 cents  MIDI 69",
                                "-5 Hz  below the range of notes",
                                "nan Hz  not a frequency",
                                "30000 Hz  above the range of notes",
                            }));
}

// A black key has two names. By default both are shown, with the sharp sign in UTF-8; --ascii
// writes # for it, and --flats leaves the flat name alone.
TEST(HalvexCliNoteTest, SharpFlatAndAsciiNames) {
  EXPECT_EQ(RunTool({"note", "466.16"}).out,
            "466.16 Hz  A" + kSharp + "/Bb4  +0 cents  MIDI 70\n");
  EXPECT_EQ(RunTool({"note", "--ascii", "466.16"}).out,
            "466.16 Hz  A#/Bb4  +0 cents  MIDI 70\n");
  EXPECT_EQ(RunTool({"note", "--flats", "466.16"}).out,
            "466.16 Hz  Bb4  +0 cents  MIDI 70\n");
}

TEST(HalvexCliNoteTest, OtherReferencePitch) {
  // 432 Hz is A4 when A4 is tuned to 432 Hz, and 31.77 cents flat of it at
  // 440, which whole cents show as -32.
  EXPECT_EQ(RunTool({"note", "--a4", "432", "432"}).out,
            "432 Hz  A4  +0 cents  MIDI 69\n");
  EXPECT_EQ(RunTool({"note", "432"}).out, "432 Hz  A4  -32 cents  MIDI 69\n");
  // "inf" does parse as a float, so a check that only asks for a value above zero would let it
  // through.
  for (const char* bad : {"0", "-440", "x", "inf"}) {
    const ToolRun run = RunTool({"note", "--a4", bad, "440"});
    EXPECT_EQ(run.status, 2) << bad;
    EXPECT_NE(run.err.find("--a4"), std::string::npos) << bad;
  }
}

// The whole operand has to be a number: the leading 44 of "44x" is not used. One bad operand sets
// the status to 2 but does not stop the others.
TEST(HalvexCliNoteTest, BadFrequencyIsNamedAndTheRestAnswered) {
  const ToolRun run = RunTool({"note", "44x", "440"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "halvex note: '44x' is not a number (expected a frequency in "
            "hertz)\n");
  EXPECT_EQ(run.out, "440 Hz  A4  +0 cents  MIDI 69\n");
}

TEST(HalvexCliNoteTest, ReadsStandardInputLineByLine) {
  const std::string input = "440\n\n  880 \r\nabc\n27.5";
  // Input is read when "-" asks for it, and also without any operand if input is not a terminal.
  // Both ways must give the same result.
  for (const ToolRun& run :
       {RunTool({"note", "-"}, input),
        RunTool({"note"}, input, /*inputIsTerminal=*/false)}) {
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                  "440 Hz  A4  +0 cents  MIDI 69",
                                  "880 Hz  A5  +0 cents  MIDI 81",
                                  "27.5 Hz  A0  +0 cents  MIDI 21",
                              }));
    EXPECT_EQ(run.err,
              "halvex note: line 4: 'abc' is not a number (expected a "
              "frequency in hertz)\n");
  }
  // Here the input is not declared to be something other than a terminal, so the tool complains
  // instead of waiting for someone to type.
  const ToolRun none = RunTool({"note"});
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("at least one frequency"), std::string::npos);
}

TEST(HalvexCliNoteTest, JsonParsesBack) {
  const ToolRun run =
      RunTool({"note", "--json", "452", "nan", "27.4", "3.4028235e38", "inf"});
  ASSERT_EQ(run.status, 0);
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 5u);
  const auto first = nlohmann::json::parse(lines[0]);
  // The input is echoed as the string that was typed, while the frequency beside it is a JSON
  // number.
  EXPECT_EQ(first["input"], "452");
  EXPECT_EQ(first["frequency"], 452);
  // With the default tuning no scaling takes place, so both frequencies agree.
  EXPECT_EQ(first["askedFrequency"], 452);
  EXPECT_EQ(first["note"], 0);
  EXPECT_EQ(first["octave"], 4);
  EXPECT_EQ(first["name"], "A4");
  EXPECT_EQ(first["midi"], 69);
  EXPECT_EQ(first["inRange"], true);
  EXPECT_FALSE(first.contains("reason"));
  EXPECT_NEAR(first["cents"].get<double>(), 46.6, 0.1);
  // NaN and infinities, which JSON has not: null, with the reason.
  const auto nan = nlohmann::json::parse(lines[1]);
  EXPECT_TRUE(nan["frequency"].is_null());
  EXPECT_TRUE(nan["name"].is_null());
  EXPECT_TRUE(nan["midi"].is_null());
  EXPECT_TRUE(nan["cents"].is_null());
  EXPECT_EQ(nan["inRange"], false);
  EXPECT_EQ(nan["reason"], "not a frequency");
  // Octave 10 marks a frequency without a note, both for NaN and above the range. The highest
  // note, A10, is still note 12 of octave 9. Readers should go by inRange, as note and octave are
  // filled in even when there is no note.
  EXPECT_EQ(nan["octave"], 10);
  // The library's indexes, beside the scientific name.
  const auto low = nlohmann::json::parse(lines[2]);
  // The library's octaves begin at A and scientific ones at C. 27.4 Hz is nearest to 27.5 Hz,
  // which the library here calls note 12 of octave -1, the A that ends that octave; its scientific
  // name is A0.
  EXPECT_EQ(low["name"], "A0");
  EXPECT_EQ(low["note"], 12);
  EXPECT_EQ(low["octave"], -1);
  // The largest float stays finite, in its shortest text.
  EXPECT_EQ(lines[3],
            "{\"askedFrequency\":3.4028235e+38,\"cents\":null,"
            "\"frequency\":3.4028235e+38,\"inRange\":false,\"input\":"
            "\"3.4028235e38\",\"midi\":null,\"name\":null,\"note\":0,"
            "\"octave\":10,\"reason\":\"above the range of notes\"}");
  const auto inf = nlohmann::json::parse(lines[4]);
  EXPECT_TRUE(inf["frequency"].is_null());
  EXPECT_EQ(inf["reason"], "above the range of notes");

  // The same digits as the text shows.
  EXPECT_NE(
      RunTool({"note", "--json", "466.16"}).out.find("\"frequency\":466.16,"),
      std::string::npos);

  // With another tuning the library is asked with the scaled frequency.
  const auto tuned = nlohmann::json::parse(
      RunTool({"note", "--json", "--a4", "432", "432"}).out);
  // The frequency is reported as given, and the library is asked with 432 * 440 / 432 = 440, which
  // it knows as A4.
  EXPECT_EQ(tuned["frequency"], 432);
  EXPECT_EQ(tuned["askedFrequency"], 440);
  EXPECT_EQ(tuned["name"], "A4");
}

// The scientific octave number changes at C, not at A: 16.35 Hz is C0, and 15.5 Hz, a semitone
// lower, is already B-1.
TEST(HalvexCliNoteTest, ScientificNamesBelowA0) {
  const struct {
    const char* frequency;
    std::string out;
  } cases[] = {
      {"27.4", "27.4 Hz  A0  -6 cents  MIDI 21"},
      {"16.35", "16.35 Hz  C0  +0 cents  MIDI 12"},
      {"15.5", "15.5 Hz  B-1  +7 cents  MIDI 11"},
      {"100000", "100000 Hz  above the range of notes"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(RunTool({"note", row.frequency}).out, row.out + "\n");
  }
}

// Two operands are the library's own note and octave indexes, a single one is a scientific name.
// Note 11 of octave 2 is the G sharp eleven semitones above A2, hence G#3. B#3 and Cb4 cross the
// octave boundary and come out as C4 and B3.
TEST(HalvexCliNameTest, GivesTheNoteString) {
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"name", "0", "4"}, "A4\n"},
      {{"name", "11", "2"}, "G" + kSharp + "/Ab3\n"},
      {{"name", "11", "2", "--flats"}, "Ab3\n"},
      {{"name", "4", "-1", "--ascii"}, "C#/Db0\n"},
      {{"name", "12", "3"}, "A4\n"},
      {{"name", "12", "-1"}, "A0\n"},
      {{"name", "0", "-1"}, "A-1\n"},
      {{"name", "A4"}, "A4\n"},
      {{"name", "a#4"}, "A" + kSharp + "/Bb4\n"},
      {{"name", "Bb4", "--ascii"}, "A#/Bb4\n"},
      {{"name", "A" + kSharp + "4"}, "A" + kSharp + "/Bb4\n"},
      {{"name",
        "B\xE2\x99\xAD"
        "4",
        "--flats"},
       "Bb4\n"},
      {{"name", "C0"}, "C0\n"},
      {{"name", "B#3"}, "C4\n"},
      {{"name", "Cb4"}, "B3\n"},
      {{"name", "B2147483647"}, "B2147483647\n"},
  };
  for (const auto& row : cases) {
    const ToolRun run = RunTool(row.args);
    EXPECT_EQ(run.status, 0) << row.out;
    EXPECT_EQ(run.out, row.out);
  }
  // Refusals in both forms. Indexes can reach A-1, as the table above shows, but names start at
  // C0, so "A-1" is refused, and so is "Cb0", which would be B-1. A lone "1" is read as a name,
  // not as a note index.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } refused[] = {
      {{"name", "x", "4"}, "halvex name: NOTE 'x' is not a whole number\n"},
      {{"name", "13", "4"},
       "halvex name: NOTE '13' is out of range (0 to 12: 0 = A, 3 = C, 12 = "
       "the A of the next octave)\n"},
      {{"name", "-1", "4"},
       "halvex name: NOTE '-1' is out of range (0 to 12: 0 = A, 3 = C, 12 = "
       "the A of the next octave)\n"},
      {{"name", "Cb0"},
       "halvex name: 'Cb0' is below C0, the lowest note name taken\n"},
      {{"name", "A-1"},
       "halvex name: 'A-1' is below C0, the lowest note name taken\n"},
      {{"name", "1"},
       "halvex name: '1' is not a note name (a letter A to G, then # or b if "
       "wanted, then the octave number: A4, C#5, Bb3)\n"},
      {{"name", "H4"},
       "halvex name: 'H4' is not a note name (a letter A to G, then # or b if "
       "wanted, then the octave number: A4, C#5, Bb3)\n"},
      {{"name", "A#"},
       "halvex name: 'A#' is not a note name (a letter A to G, then # or b if "
       "wanted, then the octave number: A4, C#5, Bb3)\n"},
      {{"name", "A99999999999"},
       "halvex name: the octave of 'A99999999999' is out of range (0 to "
       "2147483647)\n"},
      // C2147483648, whose octave number an int does not hold.
      {{"name", "B#2147483647"},
       "halvex name: the octave of 'B#2147483647' is out of range (0 to "
       "2147483647)\n"},
  };
  for (const auto& row : refused) {
    const ToolRun run = RunTool(row.args);
    EXPECT_EQ(run.status, 2) << row.err;
    // Nothing may reach standard output on a refusal, so that a script cannot take a partial
    // answer for a note.
    EXPECT_EQ(run.out, "") << row.err;
    EXPECT_EQ(run.err, row.err);
  }
}

// The numbers are tied by midi = 69 + 12 * (octave - 4) + note. For C4, note 3 of octave 3, that
// is 69 - 12 + 3 = 60. A4 appears twice, as (12, 3) and as (0, 4): the indexes given are kept as
// they are, and both yield 69.
TEST(HalvexCliNameTest, JsonGivesTheMidiNumberAndTheLibrarysIndexes) {
  const struct {
    std::vector<std::string> args;
    std::string name;
    int midi;
    int note;
    int octave;
  } cases[] = {
      {{"name", "--json", "12", "3"}, "A4", 69, 12, 3},
      {{"name", "--json", "A4"}, "A4", 69, 0, 4},
      {{"name", "--json", "C4"}, "C4", 60, 3, 3},
      {{"name", "--json", "C0"}, "C0", 12, 3, -1},
      {{"name", "--json", "B3"}, "B3", 59, 2, 3},
  };
  for (const auto& row : cases) {
    const auto object = nlohmann::json::parse(RunTool(row.args).out);
    EXPECT_EQ(object["name"], row.name);
    EXPECT_EQ(object["midi"], row.midi) << row.name;
    EXPECT_EQ(object["note"], row.note) << row.name;
    EXPECT_EQ(object["octave"], row.octave) << row.name;
  }
}

// The expected values follow from a4 * 2^((midi - 69) / 12): A10 is 440 * 2^6 = 28160 Hz. `note`
// finds that frequency above its range, but `freq` is not bound by that range and goes on to A20
// and beyond.
TEST(HalvexCliFreqTest, FrequencyOfEachName) {
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"freq", "A4"}, "A4  440 Hz  MIDI 69\n"},
      {{"freq", "A4", "--a4", "442"}, "A4  442 Hz  MIDI 69\n"},
      {{"freq", "C4", "A0", "C0"},
       "C4  261.62558 Hz  MIDI 60\nA0  27.5 Hz  MIDI 21\nC0  16.351599 Hz  "
       "MIDI 12\n"},
      {{"freq", "Bb4", "--flats"}, "Bb4  466.16376 Hz  MIDI 70\n"},
      {{"freq", "A10"}, "A10  28160 Hz  MIDI 141\n"},
      {{"freq", "A20"}, "A20  28835840 Hz  MIDI 261\n"},
  };
  for (const auto& row : cases) {
    const ToolRun run = RunTool(row.args);
    EXPECT_EQ(run.status, 0) << row.out;
    EXPECT_EQ(run.out, row.out);
    EXPECT_EQ(run.err, "");
  }
  // Faults on both sides of a good name: A4 is still answered. The octave 2000000000 fits an int,
  // so the name itself is valid, but the power of two it calls for is far beyond a float.
  const ToolRun bad = RunTool({"freq", "X4", "A4", "A2000000000"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "A4  440 Hz  MIDI 69\n");
  EXPECT_EQ(Lines(bad.err),
            (std::vector<std::string>{
                "halvex freq: 'X4' is not a note name (a letter A to G, then "
                "# or b if wanted, then the octave number: A4, C#5, Bb3)",
                "halvex freq: 'A2000000000' is above the largest frequency a "
                "float holds"}));
  EXPECT_EQ(RunTool({"freq", "--a4", "0", "A4"}).err,
            "halvex freq: --a4 '0' is not a positive frequency in hertz\n");

  const auto json =
      nlohmann::json::parse(RunTool({"freq", "--json", "C4"}).out);
  // dump() shows the digits that were parsed. A float widened to double before printing would
  // bring extra digits after 261.62558.
  EXPECT_EQ(json["frequency"].dump(), "261.62558");
  EXPECT_EQ(json["midi"], 60);
  EXPECT_EQ(json["note"], 3);
  EXPECT_EQ(json["octave"], 3);
}

// The input picks the direction: a name is answered with the GUID, a GUID with the name. A GUID is
// matched in either case and echoed as typed, while the tool's own GUIDs are in capitals.
TEST(HalvexCliHandlerTest, TranslatesBothWays) {
  const ToolRun run =
      RunTool({"handler", "ZeltWav", "60df8553-00c8-4fd7-8a07-6f25e30ab79c",
               "nothing"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                "ZeltWav  60DF8553-00C8-4FD7-8A07-6F25E30AB79C",
                                "60df8553-00c8-4fd7-8a07-6f25e30ab79c  ZeltWav",
                            }));
  EXPECT_EQ(run.err,
            "halvex handler: 'nothing' is neither the index (0 to 12), the "
            "GUID nor the name of a native handler\n");

  // An index as `handlers` lists it, in decimal digits alone.
  const ToolRun index = RunTool({"handler", "12", "0", "13", "+1", "-0"});
  EXPECT_EQ(index.status, 1);
  EXPECT_EQ(Lines(index.out),
            (std::vector<std::string>{
                "12  ZeltWav  60DF8553-00C8-4FD7-8A07-6F25E30AB79C",
                "0  ZeltAiff  775C126D-5387-4AF8-AA44-2209D40B102A"}));
  // One message each for 13, which is one past the last index, and for +1 and -0, whose signs rule
  // them out although their values would be in range.
  EXPECT_EQ(Lines(index.err).size(), 3u);
  // The whole object is compared, so a key added to the output has to be added here.
  EXPECT_EQ(nlohmann::json::parse(RunTool({"handler", "--json", "3"}).out),
            (nlohmann::json{{"input", "3"},
                            {"found", true},
                            {"index", 3},
                            {"name", "Quon"},
                            {"guid", "C2254BC4-85B8-428C-8160-E74C5E8C7A5B"}}));
}

// Names are matched by exact case, so "zeltwav" is not found. It still gets an object of its own
// with found set to false, which keeps one output line per input.
TEST(HalvexCliHandlerTest, JsonParsesBack) {
  const ToolRun run = RunTool({"handler", "--json", "ZeltTwoLame", "zeltwav"});
  EXPECT_EQ(run.status, 1);
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u);
  const auto found = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(found["found"], true);
  EXPECT_EQ(found["name"], "ZeltTwoLame");
  EXPECT_EQ(found["guid"], "21FD2336-DCA3-4600-B32D-A51AC5FB3E67");
  const auto missing = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(missing["found"], false);
  EXPECT_EQ(missing["input"], "zeltwav");
}

// Neither 0xFF nor 0xFE can occur in UTF-8. Each is replaced by U+FFFD, three bytes long, because
// nlohmann::json refuses to parse invalid UTF-8. The option also stands after the operand here and
// must still be recognized.
TEST(HalvexCliHandlerTest, StrangeInputIsPrintedSafely) {
  const ToolRun run = RunTool({"handler", "\xFF\xFEZelt", "--json"});
  EXPECT_EQ(run.status, 1);
  const auto object = nlohmann::json::parse(run.out);
  EXPECT_EQ(object["found"], false);
  EXPECT_EQ(object["input"], "\xEF\xBF\xBD\xEF\xBF\xBDZelt");
}

TEST(HalvexCliHandlersTest, ListsEveryNativeHandler) {
  // Converted once, so that it compares with sizes and indexes without mixing types.
  constexpr auto kCount =
      static_cast<std::size_t>(halvex::utility::kNativePluginCount);
  // Tabs when the output is no terminal or with --tsv, aligned on a
  // terminal or with --aligned.
  const struct {
    std::vector<std::string> args;
    bool outputIsTerminal;
    std::vector<std::string> someLines;
  } forms[] = {
      {{"handlers"},
       false,
       {"index\tname\tGUID",
        "0\tZeltAiff\t775C126D-5387-4AF8-AA44-2209D40B102A",
        "12\tZeltWav\t60DF8553-00C8-4FD7-8A07-6F25E30AB79C"}},
      {{"handlers", "--tsv"},
       true,
       {"index\tname\tGUID",
        "0\tZeltAiff\t775C126D-5387-4AF8-AA44-2209D40B102A",
        "12\tZeltWav\t60DF8553-00C8-4FD7-8A07-6F25E30AB79C"}},
      {{"handlers"},
       true,
       {"index  name         GUID",
        "0      ZeltAiff     775C126D-5387-4AF8-AA44-2209D40B102A",
        "12     ZeltWav      60DF8553-00C8-4FD7-8A07-6F25E30AB79C"}},
      {{"handlers", "--aligned"},
       false,
       {"index  name         GUID",
        "0      ZeltAiff     775C126D-5387-4AF8-AA44-2209D40B102A",
        "12     ZeltWav      60DF8553-00C8-4FD7-8A07-6F25E30AB79C"}},
  };
  for (const auto& form : forms) {
    // The third argument is inputIsTerminal, which plays no part here and is given only to reach
    // the fourth, the one under test.
    const ToolRun run = RunTool(form.args, "", true, form.outputIsTerminal);
    EXPECT_EQ(run.status, 0);
    const auto lines = Lines(run.out);
    // The header makes one line more than there are handlers. This has to be an ASSERT, since the
    // lines are indexed below.
    ASSERT_EQ(lines.size(), kCount + 1);
    EXPECT_EQ(lines[0], form.someLines[0]);
    EXPECT_EQ(lines[1], form.someLines[1]);
    EXPECT_EQ(lines[kCount], form.someLines[2]);
  }

  const ToolRun json = RunTool({"handlers", "--json"});
  const auto objects = Lines(json.out);
  ASSERT_EQ(objects.size(), kCount);
  for (std::size_t index = 0; index < kCount; ++index) {
    const auto object = nlohmann::json::parse(objects[index]);
    // Position and index must agree, because `handler` accepts the index that this list shows.
    EXPECT_EQ(object["index"], index);
    EXPECT_EQ(object["guid"].get<std::string>().size(), 36u);
  }
  EXPECT_EQ(nlohmann::json::parse(objects[11])["name"], "ZeltTwoLame");
}

TEST(HalvexCliLifecycleTest, ReportsEveryStateWithItsPredicates) {
  const ToolRun run = RunTool({"lifecycle", "--trace"});
  EXPECT_EQ(run.status, 0);
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 6u);
  // States are printed in order from 0, so lines[2] is state 2.
  EXPECT_EQ(lines[2],
            "state 2 kAppState_Running: IsInitialized=true "
            "IsEventLoopRunning=true WillTerminate=false IsTerminating=false");
  EXPECT_EQ(lines[5],
            "state 5 kAppState_Terminating: IsInitialized=false "
            "IsEventLoopRunning=false WillTerminate=true IsTerminating=true");
  const auto traces = Lines(run.err);
  ASSERT_EQ(traces.size(), 6u);
  // The search starts at "> " and so passes over whatever the trace line begins with. The carriage
  // return at the end pins the number, so that a state such as 20 would not match.
  EXPECT_NE(traces[2].find("> <AppStateChanged> <5> State=2\r"),
            std::string::npos);

  // Tracing must not outlive the run that asked for it: this run follows a traced one in the same
  // test and has to stay silent.
  EXPECT_EQ(RunTool({"lifecycle"}).err, "");
}

TEST(HalvexCliUsageTest, HelpVersionAndBadUsage) {
  const ToolRun help = RunTool({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* command :
       {"note", "name", "handler", "handlers", "lifecycle"}) {
    EXPECT_NE(help.out.find(command), std::string::npos) << command;
  }
  const ToolRun noteHelp = RunTool({"note", "--help"});
  EXPECT_EQ(noteHelp.status, 0);
  EXPECT_NE(noteHelp.out.find("--a4"), std::string::npos);
  // Built from the library's macros, so a new version number needs no change here.
  const std::string version = "halvex " + std::to_string(HALVEX_VERSION_MAJOR) +
                              "." + std::to_string(HALVEX_VERSION_MINOR) + "." +
                              std::to_string(HALVEX_VERSION_PATCH) + "\n";
  EXPECT_EQ(RunTool({"--version"}).out, version);
  // No argument at all, an unknown subcommand, an unknown option and a missing operand. Only the
  // presence of a message is checked, not its wording.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{
           {}, {"bogus"}, {"note", "--bogus"}, {"handler"}}) {
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_FALSE(run.err.empty());
  }
}

}  // namespace
