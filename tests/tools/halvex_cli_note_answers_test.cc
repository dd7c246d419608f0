// What the note command shows at the edges: the boundaries between notes,
// the lower edge of the range, and frequencies that differ by less than the
// printed digits of a fixed format would show.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tool_run.h"

namespace {

using halvex::tool::testing::Lines;
using halvex::tool::testing::RunTool;
using halvex::tool::testing::ToolRun;

const std::string kSharp = "\xE2\x99\xAF";

TEST(HalvexCliNoteAnswersTest, CentsAreShownEverywhereInsideTheRange) {
  // Float rounding at these boundaries places them on the upper note a hair
  // more than 50 cents below it; they are inside the range all the same.
  const struct {
    const char* frequency;
    std::string out;
  } cases[] = {
      {"452.89297", "452.89297 Hz  A" + kSharp + "/Bb4  -50 cents  MIDI 70"},
      {"508.35518", "508.3552 Hz  C5  -50 cents  MIDI 72"},
      {"1811.5719", "1811.5719 Hz  A" + kSharp + "/Bb6  -50 cents  MIDI 94"},
      // Note 0 of octave -1 reaches down to 13.75 Hz times 2^(-1/24).
      {"13.3586", "13.3586 Hz  A-1  -50 cents  MIDI 9"},
      {"13.3585", "13.3585 Hz  below the range of notes"},
      {"0", "0 Hz  below the range of notes"},
      {"-0", "-0 Hz  below the range of notes"},
      {"14.1", "14.1 Hz  A-1  +44 cents  MIDI 9"},
  };
  for (const auto& row : cases) {
    const ToolRun run = RunTool({"note", row.frequency});
    EXPECT_EQ(run.status, 0) << row.frequency;
    EXPECT_EQ(run.out, row.out + "\n");
  }
  const auto json =
      nlohmann::json::parse(RunTool({"note", "--json", "452.89297"}).out);
  EXPECT_EQ(json["inRange"], true);
  EXPECT_LT(json["cents"].get<double>(), -50.0);
}

TEST(HalvexCliNoteAnswersTest,
     FrequenciesThatAnswerDifferentlyShowDifferently) {
  // 28159.99 Hz is the top of octave 9, 28160 Hz above the range; each is
  // shown in the shortest text that reads back as the float asked.
  const ToolRun run =
      RunTool({"note", "28159.99", "28160", "27.499998", "27.5", "0.1"});
  EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                "28159.99 Hz  A10  +0 cents  MIDI 141",
                                "28160 Hz  above the range of notes",
                                "27.499998 Hz  A0  +0 cents  MIDI 21",
                                "27.5 Hz  A0  +0 cents  MIDI 21",
                                "0.1 Hz  below the range of notes",
                            }));
  // Digits beyond a float's precision name the float they round to.
  EXPECT_EQ(RunTool({"note", "440.0000000001"}).out,
            "440 Hz  A4  +0 cents  MIDI 69\n");
}

}  // namespace
