/*
 * Checks two stream buffers over file descriptors: text sent through a pipe comes back unchanged,
 * and a failed read or write surfaces as a std::system_error carrying its errno, not as a quiet
 * end of file. Pipe supplies the descriptors and closes those still open, while ErrorOf turns a
 * stream's failure into the number to compare.
 */
#include "cli/descriptor_buffers.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <istream>
#include <ostream>
#include <string>
#include <system_error>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using halvex::tool::DescriptorInputBuffer;
using halvex::tool::DescriptorOutputBuffer;

struct Pipe {
  Pipe() { EXPECT_EQ(pipe(ends), 0); }
  ~Pipe() {
    for (int end : ends) {
      // Close leaves -1 behind, so an end closed early is not closed again after its number may
      // have been reused.
      if (end >= 0) close(end);
    }
  }
  void Close(int which) {
    close(ends[which]);
    ends[which] = -1;
  }
  int ends[2] = {-1, -1};
};

int ErrorOf(std::ios& stream, auto operation) {
  // Without badbit in the mask, the stream would swallow the buffer's exception and its error code
  // with it.
  stream.exceptions(std::ios::badbit);
  try {
    operation();
  } catch (const std::system_error& error) {
    EXPECT_TRUE(stream.bad());
    return error.code().value();
  }
  return 0;
}

TEST(DescriptorBuffersTest, CarryBytesThroughAPipe) {
  Pipe pipe;
  DescriptorOutputBuffer outBuffer(pipe.ends[1]);
  std::ostream out(&outBuffer);
  // All 10004 bytes are written before anything is read, so they must fit in the pipe or the flush
  // would block.
  const std::string text = std::string(10000, 'x') + "\nend";
  out << text << std::flush;
  ASSERT_TRUE(out.good());
  // The reader meets the end only once the write end is closed; left open, the third getline would
  // wait forever.
  pipe.Close(1);

  DescriptorInputBuffer inBuffer(pipe.ends[0]);
  std::istream in(&inBuffer);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, std::string(10000, 'x'));
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "end");
  EXPECT_FALSE(std::getline(in, line));
  EXPECT_FALSE(in.bad());
}

TEST(DescriptorBuffersTest, FailedReadsAreNotTheEnd) {
  const int directory = open("/", O_RDONLY);
  ASSERT_GE(directory, 0);
  DescriptorInputBuffer fromDirectory(directory);
  std::istream in(&fromDirectory);
  std::string line;
  EXPECT_EQ(ErrorOf(in, [&] { std::getline(in, line); }), EISDIR);
  close(directory);

  DescriptorInputBuffer fromClosed(-1);
  std::istream closed(&fromClosed);
  EXPECT_EQ(ErrorOf(closed, [&] { std::getline(closed, line); }), EBADF);
}

TEST(DescriptorBuffersTest, FailedWritesCarryTheirReason) {
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  DescriptorOutputBuffer toFull(full);
  std::ostream out(&toFull);
  EXPECT_EQ(ErrorOf(out, [&] { out << "x" << std::flush; }), ENOSPC);
  close(full);

  // Writing to a pipe without a reader raises SIGPIPE, which by default ends the process; ignored,
  // it lets write return EPIPE.
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  Pipe pipe;
  pipe.Close(0);
  DescriptorOutputBuffer toBroken(pipe.ends[1]);
  std::ostream broken(&toBroken);
  EXPECT_EQ(ErrorOf(broken, [&] { broken << "x" << std::flush; }), EPIPE);
  std::signal(SIGPIPE, previous);
}

}  // namespace
