// Which stream buffer the tool writes a descriptor through: UTF-16 to a
// console's writer, the UTF-8 bytes as they are to a pipe, driven through
// the consoles the test gives, and on Windows through the system's.

#include "cli/standard_streams.h"

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <gtest/gtest.h>

namespace {

using halvex::tool::ConsoleAccess;
using halvex::tool::OutputBufferFor;

// The literal is split because a hexadecimal escape takes in all hex digits that follow, and the 4
// would become part of \xAF.
const std::string kText =
    "La\xE2\x99\xAF"
    "4\n";

// Owns both ends of a pipe, with ends[0] for reading and ends[1] for writing, and closes whatever
// is still open when it goes.
struct Pipe {
  int ends[2] = {-1, -1};
  Pipe() {
#if defined(_WIN32)
    // Binary mode keeps Windows from translating the newline, so that bytes can be compared
    // exactly.
    EXPECT_EQ(_pipe(ends, 4096, _O_BINARY), 0);
#else
    EXPECT_EQ(pipe(ends), 0);
#endif
  }
  ~Pipe() {
    Close(0);
    Close(1);
  }
  // Can be called twice for one end: -1 marks it closed, so the destructor does not close a
  // descriptor number that may since have been reused.
  void Close(int end) {
    if (ends[end] < 0) return;
#if defined(_WIN32)
    _close(ends[end]);
#else
    close(ends[end]);
#endif
    ends[end] = -1;
  }
  // Reads once, up to 64 bytes, which is ample for the 7 bytes of kText. Close the write end
  // first: an empty pipe then gives end of file and an empty string, where an open one would
  // block.
  std::string Read() {
    char bytes[64];
#if defined(_WIN32)
    const int got = _read(ends[0], bytes, sizeof bytes);
#else
    const auto got = read(ends[0], bytes, sizeof bytes);
#endif
    return std::string(bytes, got > 0 ? static_cast<std::size_t>(got) : 0);
  }
};

// The stream does not own the buffer. The flush pushes the text through it, so that a failed write
// shows in the stream's state.
void Write(std::streambuf* buffer) {
  std::ostream out(buffer);
  out << kText << std::flush;
  EXPECT_TRUE(out.good());
}

TEST(StandardStreamsTest, TheChoiceFollowsTheConsoles) {
  for (const bool console : {false, true}) {
    Pipe pipe;
    std::vector<unsigned short> shown;
    // Stands in for the system: the first function says whether a descriptor is a console, the
    // second supplies its writer. Both hold references to this round's locals.
    const ConsoleAccess consoles = {
        [&](int descriptor) { return console && descriptor == pipe.ends[1]; },
        [&](int) -> halvex::tool::WideWriter {
          // Appends, so the text may arrive in several pieces; true reports the piece as written.
          return [&](const unsigned short* text, std::size_t length) {
            shown.insert(shown.end(), text, text + length);
            return true;
          };
        }};
    // The temporary owner of the buffer lasts until the end of this statement, so the buffer is
    // gone before the pipe is closed and read.
    Write(OutputBufferFor(pipe.ends[1], consoles).get());
    pipe.Close(1);
    if (console) {
      EXPECT_EQ(shown,
                (std::vector<unsigned short>{'L', 'a', 0x266F, '4', '\n'}));
      EXPECT_EQ(pipe.Read(), "");
    } else {
      EXPECT_TRUE(shown.empty());
      EXPECT_EQ(pipe.Read(), kText);  // byte for byte
    }
  }
}

TEST(StandardStreamsTest, APipeIsNoConsoleToTheSystem) {
  Pipe pipe;
  EXPECT_FALSE(halvex::tool::IsTerminal(pipe.ends[1]));
  // Without a second argument, the choice rests on the system's own consoles.
  Write(OutputBufferFor(pipe.ends[1]).get());
  pipe.Close(1);
  EXPECT_EQ(pipe.Read(), kText);
}

#if defined(_WIN32)
TEST(StandardStreamsTest, AConsoleTakesUtf16) {
  // Under a test runner there is no console unless one can be made.
  AllocConsole();
  // CONOUT$ names the console's screen buffer even when standard output is redirected, as it often
  // is under a test runner.
  const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD mode = 0;
  if (console == INVALID_HANDLE_VALUE || !GetConsoleMode(console, &mode)) {
    if (console != INVALID_HANDLE_VALUE) CloseHandle(console);
    GTEST_SKIP() << "no console here";
  }
  // The descriptor takes over the handle, so _close below ends both and CloseHandle must not
  // follow.
  const int descriptor =
      _open_osfhandle(reinterpret_cast<intptr_t>(console), _O_WRONLY);
  ASSERT_GE(descriptor, 0);
  EXPECT_TRUE(halvex::tool::IsTerminal(descriptor));
  // Only the success of the write is checked here; the text on the screen is not read back.
  Write(OutputBufferFor(descriptor).get());
  _close(descriptor);
}
#endif

}  // namespace
