// On Windows the tool writes to a console through WriteConsoleW and to a
// file or pipe the UTF-8 bytes as they are; which one a descriptor gets is
// asked of the descriptor itself.

#include "standard_streams.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <memory>
#include <ostream>
#include <string>
#include <windows.h>

#include <gtest/gtest.h>

#include "descriptor_buffers.h"
#include "wide_console_buffer.h"

namespace {

using halvex::tool::OutputBufferFor;

TEST(StandardStreamsTest, APipeTakesTheUtf8Bytes) {
  int ends[2];
  ASSERT_EQ(_pipe(ends, 4096, _O_BINARY), 0);
  EXPECT_FALSE(halvex::tool::IsTerminal(ends[1]));
  {
    const std::unique_ptr<std::streambuf> buffer = OutputBufferFor(ends[1]);
    EXPECT_NE(dynamic_cast<halvex::tool::DescriptorOutputBuffer*>(buffer.get()),
              nullptr);
    std::ostream out(buffer.get());
    out << "La\xE2\x99\xAF"
           "4\n"
        << std::flush;
    EXPECT_TRUE(out.good());
  }
  ASSERT_EQ(_close(ends[1]), 0);
  char read[64];
  const int got = _read(ends[0], read, sizeof read);
  _close(ends[0]);
  EXPECT_EQ(std::string(read, got > 0 ? got : 0),
            "La\xE2\x99\xAF"
            "4\n");
}

TEST(StandardStreamsTest, AConsoleTakesUtf16) {
  // Under a test runner there is no console unless the test makes one.
  AllocConsole();
  const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD mode = 0;
  if (console == INVALID_HANDLE_VALUE || !GetConsoleMode(console, &mode)) {
    if (console != INVALID_HANDLE_VALUE) CloseHandle(console);
    GTEST_SKIP() << "no console here";
  }
  const int descriptor =
      _open_osfhandle(reinterpret_cast<intptr_t>(console), _O_WRONLY);
  ASSERT_GE(descriptor, 0);
  EXPECT_TRUE(halvex::tool::IsTerminal(descriptor));
  {
    const std::unique_ptr<std::streambuf> buffer = OutputBufferFor(descriptor);
    EXPECT_NE(dynamic_cast<halvex::tool::WideConsoleBuffer*>(buffer.get()),
              nullptr);
    std::ostream out(buffer.get());
    out << "La\xE2\x99\xAF"
           "4\n"
        << std::flush;
    EXPECT_TRUE(out.good());
  }
  _close(descriptor);
}

}  // namespace
