// A run that meets several failures ends with the worst one's status, as the
// tool's help orders them: a failed read or write before bad usage before
// something not found, whichever came first.

#include <cerrno>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli.h"
#include "cli/outcome.h"
#include "failing_streams.h"
#include "tool_run.h"

namespace {

using halvex::tool::Outcome;
using halvex::tool::testing::FailingRun;
using halvex::tool::testing::FailsAfter;
using halvex::tool::testing::FullAfter;
using halvex::tool::testing::Lines;
using halvex::tool::testing::RunTool;
using halvex::tool::testing::RunWith;

using Mark = void (Outcome::*)();
// Pointers to members let a row list its marks as data, so the loop can apply them in exactly the
// order written.
constexpr Mark kNotFound = &Outcome::MarkNotFound;
constexpr Mark kBadUsage = &Outcome::MarkBadUsage;
constexpr Mark kReadFailed = &Outcome::MarkReadFailed;

// A miss ranks 1, bad usage 2 and a failed read 3, and a later, lesser mark must not lower the
// status: bad usage followed by a miss stays 2. The kinds are paired in both orders, so neither
// "first wins" nor "last wins" would pass.
TEST(HalvexCliExitStatusTest, TheWorstMarkDecidesInAnyOrder) {
  const struct {
    std::vector<Mark> marks;
    int status;
  } cases[] = {
      {{}, 0},
      {{kNotFound, kNotFound}, 1},
      {{kNotFound, kBadUsage}, 2},
      {{kBadUsage, kNotFound}, 2},
      {{kBadUsage, kNotFound, kBadUsage, kNotFound}, 2},
      {{kReadFailed, kNotFound}, 3},
      {{kNotFound, kReadFailed}, 3},
      {{kBadUsage, kReadFailed, kNotFound}, 3},
      {{kReadFailed, kBadUsage}, 3},
  };
  for (const auto& row : cases) {
    Outcome outcome;
    // The parentheses are needed, as a call binds tighter than ".*".
    for (const Mark mark : row.marks) (outcome.*mark)();
    EXPECT_EQ(outcome.status(), row.status) << row.marks.size();
  }
}

const std::string kCannotWrite = "halvex: cannot write to standard output";

TEST(HalvexCliExitStatusTest, AFailedStreamOutranksWhatCameBefore) {
  const std::string notANumber =
      "halvex note: 'x' is not a number (expected a frequency in hertz)";
  const std::string noHandler =
      "halvex handler: 'nothing' is neither the index (0 to 12), the GUID "
      "nor the name of a native handler";
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> err;
  } cases[] = {
      // A usage fault, then a failed write.
      {{"note", "x", "440"}, {notANumber, kCannotWrite}},
      {{"freq", "Hb4", "A4"},
       {"halvex freq: 'Hb4' is not a note name (a letter A to G, then # or b "
        "if wanted, then the octave number: A4, C#5, Bb3)",
        kCannotWrite}},
      // A miss, then a failed write.
      {{"handler", "nothing", "12"}, {noHandler, kCannotWrite}},
      {{"handler", "--json", "nothing"}, {noHandler, kCannotWrite}},
  };
  for (const auto& row : cases) {
    // With room for no bytes the first one written fails, so the answer that follows the fault
    // turns into a failed write. The first fault must still be reported, ahead of the write's.
    FullAfter out(0);
    std::istringstream in;
    const FailingRun run = RunWith(row.args, *in.rdbuf(), out);
    EXPECT_EQ(run.status, halvex::tool::kReadOrWriteFailed) << row.err[0];
    EXPECT_EQ(Lines(run.err), row.err);
  }

  // A usage fault, then a failed read.
  FailsAfter in("x\n440\n");
  std::ostringstream out;
  const FailingRun read = RunWith({"note", "-"}, in, *out.rdbuf());
  EXPECT_EQ(read.status, halvex::tool::kReadOrWriteFailed);
  EXPECT_EQ(Lines(read.err),
            (std::vector<std::string>{
                "halvex note: line 1: 'x' is not a number (expected a "
                "frequency in hertz)",
                "halvex: cannot read standard input: " +
                    std::generic_category().message(EIO)}));
}

// Faults stand before, between and after good operands, so an answer that reset the status to 0
// would be caught wherever it came.
TEST(HalvexCliExitStatusTest, AnswersBesideAFaultDoNotHideIt) {
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"note", "x", "440", "y"}, 2},
      {{"note", "440", "x"}, 2},
      {{"handler", "nothing", "12", "none"}, 1},
      {{"handler", "12", "nothing"}, 1},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(RunTool(row.args).status, row.status) << row.args[1];
  }
}

}  // namespace
