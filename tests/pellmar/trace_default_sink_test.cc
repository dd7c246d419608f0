/*
 * Checks the sink that is in place after SetTraceSink(nullptr, nullptr), which writes to standard
 * error. The tests of it redirect standard error inside a block, trace there, and compare the
 * bytes of one temporary file once the block has ended. The last test sets a throwing sink
 * instead, because only the default one swallows failures.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include <halvex/testing/standard_error.h>
#include <pellmar/standin/trace_settings.h>

namespace {

namespace trace = pellmar::trace;

using halvex::testing::kRefusingStandardErrors;
using halvex::testing::StandardError;
using halvex::testing::StandardErrorRedirect;

class DefaultTraceSinkTest : public ::testing::Test {
 protected:
  void SetUp() override { trace::SetTraceSink(nullptr, nullptr); }
  // Also runs after the test that creates no file: removing a path that does not exist answers
  // false and throws nothing.
  void TearDown() override {
    trace::SetTraceSink(nullptr, nullptr);
    std::filesystem::remove(path_);
  }

  std::string ReadBack() const {
    // Binary mode keeps "\r\n" and "\x1A" as they were written. The check below is an EXPECT
    // because ASSERT macros need a function that returns void.
    std::ifstream file(path_, std::ios::binary);
    EXPECT_TRUE(file.is_open());
    return std::string(std::istreambuf_iterator<char>(file),
                       std::istreambuf_iterator<char>());
  }

  const std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                      "halvex_default_trace_sink_test.txt";
};

TEST_F(DefaultTraceSinkTest, WritesTheBytesUnchanged) {
  // Line ends of both kinds, a byte that text mode on Windows reads as the
  // end of a file, and UTF-8.
  const std::string lines[] = {"<1> <AppStateChanged> <5> State=2\r\n",
                               "bare\n", "\x1A\r\r\n",
                               "\xE2\x99\xAF sharp\r\n"};
  {
    StandardErrorRedirect redirect(StandardError::kFile, path_);
    ASSERT_TRUE(redirect.Ready());
    for (const std::string& line : lines) trace::Trace(line.c_str());
  }
  std::string expected;
  for (const std::string& line : lines) expected += line;
  EXPECT_EQ(ReadBack(), expected);
}

// A broken standard error must not stop the report that traced: the line is
// dropped, never comes out later, and the next line is written.
TEST_F(DefaultTraceSinkTest, ARefusedLineIsDroppedAndTheNextOneWritten) {
  for (const StandardError refusal : kRefusingStandardErrors) {
    SCOPED_TRACE(static_cast<int>(refusal));
    { std::ofstream(path_, std::ios::binary) << "read only\n"; }
    {
      StandardErrorRedirect redirect(refusal, path_);
      ASSERT_TRUE(redirect.Ready());
      EXPECT_NO_THROW(trace::Trace("refused\r\n"));
      EXPECT_NO_THROW(trace::Trace("refused again\r\n"));
#if !defined(_WIN32)
      // The error flag of a C stream stays set until it is cleared, so a refused write must not
      // leave it behind.
      EXPECT_EQ(std::ferror(stderr), 0);
#endif
    }
    {
      StandardErrorRedirect redirect(StandardError::kFile, path_);
      ASSERT_TRUE(redirect.Ready());
      trace::Trace("written\r\n");
    }
    // The exact match also shows that neither refused line came out late and that "read only" is
    // gone.
    EXPECT_EQ(ReadBack(), "written\r\n");
  }
}

void RefuseEveryLine(const char*, void*) {
  throw std::runtime_error("the host's sink refused");
}

TEST_F(DefaultTraceSinkTest, WhatAHostSinkThrowsIsPassedOn) {
  trace::SetTraceSink(&RefuseEveryLine, nullptr);
  EXPECT_THROW(trace::Trace("refused\r\n"), std::runtime_error);
  trace::SetTraceSink(nullptr, nullptr);
}

}  // namespace
