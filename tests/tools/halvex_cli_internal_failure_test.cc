// An exception that no command expects must end the run with a message and
// its own exit status, never escape to terminate the process.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <halvex/testing/allocation_controls.h>

#include "tool_run.h"

namespace {

using halvex::testing::CountAllocationsOf;
using halvex::tool::testing::RunTool;
using halvex::tool::testing::ToolRun;

// Letters too long for the string's own storage.
std::string LongLetters() {
  static const std::filesystem::path path = [] {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "halvex-tool-long-letters";
    std::ofstream(file) << "$$$/halvex/MusicalNotes/A=Lalalalalalalalala\n";
    return file;
  }();
  return path.string();
}

// Each of these makes the core library allocate outside the translations,
// which answer false rather than throw: note letters too long for the
// string's own storage, the U16String of a GUID or of a long name, the list.
TEST(HalvexCliInternalFailureTest, AnExhaustedAllocatorEndsTheRunWithStatus4) {
  const std::vector<std::vector<std::string>> commands = {
      {"name", "--translations", LongLetters(), "A4"},
      {"handler", "60df8553-00c8-4fd7-8a07-6f25e30ab79c"},
      {"handler", "a-name-longer-than-the-small-string-storage"},
      {"handlers"},
      {"handlers", "--json"},
  };
  for (const std::vector<std::string>& args : commands) {
    const std::string shown = args[0] + " " + args.back();
    // Any first-call work of the library is done before the failing run.
    const ToolRun expected = RunTool(args);
    ToolRun failed{};
    CountAllocationsOf([&] { failed = RunTool(args); }, 1);
    EXPECT_EQ(failed.status, halvex::tool::kInternalFailure) << shown;
    EXPECT_EQ(failed.err, "halvex: std::bad_alloc\n") << shown;

    const ToolRun again = RunTool(args);
    EXPECT_EQ(again.status, expected.status) << shown;
    EXPECT_EQ(again.out, expected.out) << shown;
    EXPECT_EQ(again.err, expected.err) << shown;
  }
}

// Exhausted memory outranks a fault met before it in the same run.
TEST(HalvexCliInternalFailureTest, AnExhaustedAllocatorOutranksEarlierFaults) {
  const struct {
    std::vector<std::string> before;  // meets the fault, and allocates
    std::string then;                 // allocates more
    int statusBefore;
  } cases[] = {
      {{"handler", "nothing"}, "60df8553-00c8-4fd7-8a07-6f25e30ab79c", 1},
      {{"note", "--translations", LongLetters(), "x"}, "440", 2},
  };
  for (const auto& row : cases) {
    ToolRun before{};
    const std::uint64_t allocations =
        CountAllocationsOf([&] { before = RunTool(row.before); });
    ASSERT_EQ(before.status, row.statusBefore) << row.then;
    std::vector<std::string> args = row.before;
    args.push_back(row.then);
    ToolRun failed{};
    CountAllocationsOf([&] { failed = RunTool(args); }, allocations + 1);
    EXPECT_EQ(failed.status, halvex::tool::kInternalFailure) << row.then;
    EXPECT_EQ(failed.err, before.err + "halvex: std::bad_alloc\n") << row.then;
  }
}

}  // namespace
