// A failed write or read ends the run with its own status and a message,
// and the tool stops reading once it can no longer write.

#include <cerrno>
#include <cstddef>
#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli.h"
#include "failing_streams.h"
#include "tool_run.h"

namespace {

using halvex::tool::kReadOrWriteFailed;
using halvex::tool::testing::FailingRun;
using halvex::tool::testing::FailsAfter;
using halvex::tool::testing::FullAfter;
using halvex::tool::testing::Lines;
using halvex::tool::testing::RunTool;
using halvex::tool::testing::RunWith;

// "440\n" again and again, up to `lines` times; counts what it handed out.
class RepeatedLines : public std::streambuf {
 public:
  // Stands in for standard input with far more lines than the tool should want. `lines` is the
  // upper limit, and served() tells afterwards how many of them the reader really took.
  explicit RepeatedLines(int lines) : left_(lines) {}
  int served() const { return served_; }

 protected:
  // Called when the reader has used up the get area. Each call exposes the same four characters
  // again, so served_ counts refills, one per line. Once left_ is down to 0, further calls keep
  // answering end of file.
  int_type underflow() override {
    if (left_ == 0) return traits_type::eof();
    --left_;
    ++served_;
    // sizeof line_ is 5, as it includes the terminating NUL. Taking one off leaves the four
    // characters "440\n", so that no NUL reaches the tool as input.
    setg(line_, line_, line_ + sizeof line_ - 1);
    return traits_type::to_int_type(*gptr());
  }

 private:
  char line_[5] = "440\n";
  int left_;
  int served_ = 0;
};

// The list mixes text, JSON, help and version output, because a failure must be noticed whichever
// path does the writing.
TEST(HalvexCliOutputTest, EveryCommandReportsAFailedWrite) {
  const std::vector<std::vector<std::string>> commands = {
      {"note", "440", "880"}, {"note", "--json", "440"},
      {"name", "0", "4"},     {"handler", "ZeltWav"},
      {"handlers"},           {"handlers", "--json"},
      {"lifecycle"},          {"--help"},
      {"note", "--help"},     {"--version"},
  };
  for (const auto& args : commands) {
    // Nothing written at all, and a write cut short.
    for (const std::size_t room : {std::size_t{0}, std::size_t{2}}) {
      FullAfter out(room);
      // Empty input is enough: these commands take what they need from their arguments.
      std::istringstream in;
      const FailingRun run = RunWith(args, *in.rdbuf(), out);
      EXPECT_EQ(run.status, kReadOrWriteFailed) << args[0] << " " << room;
      EXPECT_EQ(run.err, "halvex: cannot write to standard output\n")
          << args[0];
    }
  }
}

TEST(HalvexCliOutputTest, StopsReadingOnceItCannotWrite) {
  const std::string answer = "440 Hz  A4  +0 cents  MIDI 69\n";
  // There is room for exactly the first answer, so the first line succeeds and the answer to the
  // second is the first write to fail.
  FullAfter out(answer.size());
  RepeatedLines in(100000);
  const FailingRun run = RunWith({"note", "-"}, in, out);
  EXPECT_EQ(run.status, kReadOrWriteFailed);
  EXPECT_EQ(out.written(), answer);
  // Two lines are enough to meet the failure. The bound of 10 leaves some slack for reading ahead,
  // yet is far below the 100000 lines on offer, which a tool that ignored the failure would
  // consume.
  EXPECT_LT(in.served(), 10);
}

TEST(HalvexCliOutputTest, LifecycleTraceIsUndoneAfterAFailedWrite) {
  {
    // The inner block destroys both streams before the next run starts. A trace hook still in
    // place after it would write through a dangling reference.
    FullAfter out(0);
    std::istringstream in;
    EXPECT_EQ(RunWith({"lifecycle", "--trace"}, *in.rdbuf(), out).status,
              kReadOrWriteFailed);
  }
  // The failed run's console is gone: no trace line may still go there.
  const auto run = RunTool({"lifecycle"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // One line per state, 0 to 5: the failed run must not disturb the states that a later run
  // reports.
  EXPECT_EQ(Lines(run.out).size(), 6u);
}

TEST(HalvexCliInputTest, AFailedReadIsNotTheEndOfInput) {
  // Hands out two whole lines and then fails instead of reporting the end. Both must still be
  // answered, since they arrived before the failure.
  FailsAfter in("440\n880\n");
  std::ostringstream out;
  const FailingRun run = RunWith({"note", "-"}, in, *out.rdbuf());
  EXPECT_EQ(run.status, kReadOrWriteFailed);
  EXPECT_EQ(Lines(out.str()), (std::vector<std::string>{
                                  "440 Hz  A4  +0 cents  MIDI 69",
                                  "880 Hz  A5  +0 cents  MIDI 81",
                              }));
  // The text for EIO differs between platforms, so it is asked of the standard library rather than
  // spelled out.
  EXPECT_EQ(run.err, "halvex: cannot read standard input: " +
                         std::generic_category().message(EIO) + "\n");
}

// The overlong text comes twice, once in the middle and once as a last line without a line break,
// where the skipping ends at the end of input instead. Skipped lines still count, hence the
// numbers 2 and 4.
TEST(HalvexCliInputTest, OverlongLinesAreSkippedAndReadingGoesOn) {
  const std::string longLine(5000, '4');
  const auto run =
      RunTool({"note", "-"}, "440\n" + longLine + "\n880\n" + longLine);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                "440 Hz  A4  +0 cents  MIDI 69",
                                "880 Hz  A5  +0 cents  MIDI 81",
                            }));
  EXPECT_EQ(Lines(run.err),
            (std::vector<std::string>{
                "halvex note: line 2: longer than 4096 bytes, skipped",
                "halvex note: line 4: longer than 4096 bytes, skipped",
            }));
}

TEST(HalvexCliInputTest, LineBreaksAndNulBytesAreKeptApart) {
  // A line of exactly the longest length is read; a NUL does not end it.
  const std::string longest = std::string(4093, ' ') + "440";
  // 4093 blanks and the three digits make 4096 bytes, the longest line taken. In the second line
  // the literal is split because "\040" would be read as a single octal escape. The explicit
  // length 5 ('4', NUL, '4', '0', line break) keeps the string from ending at the NUL.
  const auto run = RunTool({"note", "-"}, longest + "\n" +
                                              std::string("4\0"
                                                          "40\n",
                                                          5));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "440 Hz  A4  +0 cents  MIDI 69\n");
  EXPECT_EQ(run.err,
            "halvex note: line 2: '4\\x0040' is not a number (expected a "
            "frequency in hertz)\n");
}

}  // namespace
