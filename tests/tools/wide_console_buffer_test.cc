// What reaches a Windows console: the tool's UTF-8 as UTF-16, whole
// characters only, whatever the buffer's cuts.

#include "cli/wide_console_buffer.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

namespace {

using halvex::tool::WideConsoleBuffer;

// Stands in for the Windows console: it keeps the UTF-16 units that arrive, or refuses every write
// when told to.
struct Console {
  std::vector<unsigned short> shown;
  std::vector<std::size_t> writes;
  bool refuses = false;

  // The lambda holds a pointer to this console, so the console has to outlive the buffer that
  // writes through it.
  halvex::tool::WideWriter Writer() {
    return [this](const unsigned short* text, std::size_t length) {
      if (refuses) return false;
      shown.insert(shown.end(), text, text + length);
      writes.push_back(length);
      return true;
    };
  }
};

TEST(WideConsoleBufferTest, WritesUtf16WholeCharactersAtEveryCut) {
  // Each multi-byte character lands on the buffer's end at some offset.
  const std::string sharp = "\xE2\x99\xAF";
  const std::string note = "\xF0\x9F\x8E\xB5";
  // For a cut at byte 4096, 4090 puts it before the last byte of the note (4093 to 4096), and 4094
  // or 4095 inside the sharp.
  for (std::size_t before = 4090; before <= 4096; ++before) {
    Console console;
    WideConsoleBuffer buffer(console.Writer());
    std::ostream out(&buffer);
    out << std::string(before, 'x') << sharp << note << "\xFF" << 'y';
    out.flush();
    std::vector<unsigned short> expected(before, 'x');
    // The note lies beyond U+FFFF and becomes the pair D83C DFB5; the stray byte FF becomes
    // U+FFFD, and 'y' shows that conversion goes on after it.
    expected.insert(expected.end(), {0x266F, 0xD83C, 0xDFB5, 0xFFFD, 'y'});
    EXPECT_EQ(console.shown, expected) << before;
  }
}

TEST(WideConsoleBufferTest, ARefusedWriteTurnsTheStreamBad) {
  Console console;
  console.refuses = true;
  WideConsoleBuffer buffer(console.Writer());
  std::ostream out(&buffer);
  // Without this mask a failed flush would only set badbit, and EXPECT_THROW would see nothing.
  out.exceptions(std::ios::badbit);
  out << "A4\n";
  EXPECT_THROW(out.flush(), std::system_error);
}

}  // namespace
