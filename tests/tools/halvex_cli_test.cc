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

TEST(HalvexCliNoteTest, AnswersEachFrequency) {
  const ToolRun run =
      RunTool({"note", "440", "261.63", "452", "-5", "nan", "30000"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Lines(run.out),
            (std::vector<std::string>{
                "440 Hz  A4  +0 cents  (note 0, octave 4)",
                "261.63 Hz  C4  +0 cents  (note 3, octave 3)",
                "452 Hz  A4  +47 cents  (note 0, octave 4)",
                "-5 Hz  below the range of notes  (note 0, octave -1)",
                "nan Hz  not a frequency  (note 0, octave 10)",
                "30000 Hz  above the range of notes  (note 0, octave 10)",
            }));
}

TEST(HalvexCliNoteTest, SharpFlatAndAsciiNames) {
  EXPECT_EQ(RunTool({"note", "466.16"}).out,
            "466.16 Hz  A" + kSharp + "/Bb4  +0 cents  (note 1, octave 4)\n");
  EXPECT_EQ(RunTool({"note", "--ascii", "466.16"}).out,
            "466.16 Hz  A#/Bb4  +0 cents  (note 1, octave 4)\n");
  EXPECT_EQ(RunTool({"note", "--flats", "466.16"}).out,
            "466.16 Hz  Bb4  +0 cents  (note 1, octave 4)\n");
}

TEST(HalvexCliNoteTest, OtherReferencePitch) {
  // 432 Hz is A4 when A4 is tuned to 432 Hz, and 31 cents flat of it at 440.
  EXPECT_EQ(RunTool({"note", "--a4", "432", "432"}).out,
            "432 Hz  A4  +0 cents  (note 0, octave 4)\n");
  EXPECT_EQ(RunTool({"note", "432"}).out,
            "432 Hz  A4  -32 cents  (note 12, octave 3)\n");
  for (const char* bad : {"0", "-440", "x", "inf"}) {
    const ToolRun run = RunTool({"note", "--a4", bad, "440"});
    EXPECT_EQ(run.status, 2) << bad;
    EXPECT_NE(run.err.find("--a4"), std::string::npos) << bad;
  }
}

TEST(HalvexCliNoteTest, BadFrequencyIsNamedAndTheRestAnswered) {
  const ToolRun run = RunTool({"note", "44x", "440"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "halvex note: '44x' is not a number (expected a frequency in "
            "hertz)\n");
  EXPECT_EQ(run.out, "440 Hz  A4  +0 cents  (note 0, octave 4)\n");
}

TEST(HalvexCliNoteTest, ReadsStandardInputLineByLine) {
  const std::string input = "440\n\n  880 \r\nabc\n27.5";
  for (const ToolRun& run :
       {RunTool({"note", "-"}, input),
        RunTool({"note"}, input, /*inputIsTerminal=*/false)}) {
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                  "440 Hz  A4  +0 cents  (note 0, octave 4)",
                                  "880 Hz  A5  +0 cents  (note 0, octave 5)",
                                  "27.5 Hz  A0  +0 cents  (note 0, octave 0)",
                              }));
    EXPECT_EQ(run.err,
              "halvex note: line 4: 'abc' is not a number (expected a "
              "frequency in hertz)\n");
  }
  const ToolRun none = RunTool({"note"});
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("at least one frequency"), std::string::npos);
}

TEST(HalvexCliNoteTest, JsonParsesBack) {
  const ToolRun run = RunTool({"note", "--json", "452", "nan"});
  ASSERT_EQ(run.status, 0);
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u);
  const auto first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first["input"], "452");
  EXPECT_EQ(first["frequency"], 452.0);
  EXPECT_EQ(first["askedFrequency"], 452.0);
  EXPECT_EQ(first["note"], 0);
  EXPECT_EQ(first["octave"], 4);
  EXPECT_EQ(first["name"], "A4");
  EXPECT_EQ(first["inRange"], true);
  EXPECT_NEAR(first["cents"].get<double>(), 46.6, 0.1);
  const auto second = nlohmann::json::parse(lines[1]);
  EXPECT_TRUE(second["frequency"].is_null());
  EXPECT_EQ(second["inRange"], false);
  EXPECT_TRUE(second["cents"].is_null());

  // With another tuning the library is asked with the scaled frequency.
  const auto tuned = nlohmann::json::parse(
      RunTool({"note", "--json", "--a4", "432", "432"}).out);
  EXPECT_EQ(tuned["frequency"], 432.0);
  EXPECT_EQ(tuned["askedFrequency"], 440.0);
  EXPECT_EQ(tuned["name"], "A4");
}

TEST(HalvexCliNameTest, GivesTheNoteString) {
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"name", "0", "4"}, "A4\n"},
      {{"name", "11", "2"}, "G" + kSharp + "/Ab3\n"},
      {{"name", "11", "2", "--flats"}, "Ab3\n"},
      {{"name", "4", "-1", "--ascii"}, "C#/Db\n"},
      {{"name", "13", "4"}, "5\n"},
  };
  for (const auto& row : cases) {
    const ToolRun run = RunTool(row.args);
    EXPECT_EQ(run.status, 0) << row.out;
    EXPECT_EQ(run.out, row.out);
  }
  const ToolRun bad = RunTool({"name", "x", "4"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "halvex name: NOTE 'x' is not a whole number\n");
  EXPECT_EQ(RunTool({"name", "1"}).status, 2);
}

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
            "halvex handler: 'nothing' is neither the GUID nor the name of a "
            "native handler\n");
}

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

TEST(HalvexCliHandlerTest, StrangeInputIsPrintedSafely) {
  const ToolRun run = RunTool({"handler", "\xFF\xFEZelt", "--json"});
  EXPECT_EQ(run.status, 1);
  const auto object = nlohmann::json::parse(run.out);
  EXPECT_EQ(object["found"], false);
  EXPECT_EQ(object["input"], "\xEF\xBF\xBD\xEF\xBF\xBDZelt");
}

TEST(HalvexCliHandlersTest, ListsEveryNativeHandler) {
  constexpr auto kCount =
      static_cast<std::size_t>(halvex::utility::kNativePluginCount);
  const ToolRun run = RunTool({"handlers"});
  EXPECT_EQ(run.status, 0);
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), kCount + 1);
  EXPECT_EQ(lines[0], "index  name         GUID");
  EXPECT_EQ(lines[1],
            "0      ZeltAiff     775C126D-5387-4AF8-AA44-2209D40B102A");
  EXPECT_EQ(lines[kCount],
            "12     ZeltWav      60DF8553-00C8-4FD7-8A07-6F25E30AB79C");

  const ToolRun json = RunTool({"handlers", "--json"});
  const auto objects = Lines(json.out);
  ASSERT_EQ(objects.size(), kCount);
  for (std::size_t index = 0; index < kCount; ++index) {
    const auto object = nlohmann::json::parse(objects[index]);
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
  EXPECT_EQ(lines[2],
            "state 2 kAppState_Running: IsInitialized=true "
            "IsEventLoopRunning=true WillTerminate=false IsTerminating=false");
  EXPECT_EQ(lines[5],
            "state 5 kAppState_Terminating: IsInitialized=false "
            "IsEventLoopRunning=false WillTerminate=true IsTerminating=true");
  const auto traces = Lines(run.err);
  ASSERT_EQ(traces.size(), 6u);
  EXPECT_NE(traces[2].find("> <AppStateChanged> <5> State=2\r"),
            std::string::npos);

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
  const std::string version = "halvex " + std::to_string(HALVEX_VERSION_MAJOR) +
                              "." + std::to_string(HALVEX_VERSION_MINOR) + "." +
                              std::to_string(HALVEX_VERSION_PATCH) + "\n";
  EXPECT_EQ(RunTool({"--version"}).out, version);
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{
           {}, {"bogus"}, {"note", "--bogus"}, {"handler"}}) {
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_FALSE(run.err.empty());
  }
}

}  // namespace
