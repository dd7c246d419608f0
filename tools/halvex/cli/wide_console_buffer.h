#ifndef HALVEX_TOOLS_HALVEX_CLI_WIDE_CONSOLE_BUFFER_H_
#define HALVEX_TOOLS_HALVEX_CLI_WIDE_CONSOLE_BUFFER_H_

#include <array>
#include <cstddef>
#include <functional>
#include <streambuf>
#include <string>

namespace halvex::tool {

// Writes UTF-16 to a console; false when the console refused it.
using WideWriter =
    std::function<bool(const unsigned short* text, std::size_t length)>;

// Takes the tool's UTF-8 and hands it to `write` as UTF-16, as a Windows
// console needs it (WriteConsoleW). A sequence cut by the end of the buffer
// waits for its remaining bytes; invalid bytes become U+FFFD. A refused
// write throws std::system_error, as DescriptorOutputBuffer does.
class WideConsoleBuffer : public std::streambuf {
 public:
  explicit WideConsoleBuffer(WideWriter write);
  WideConsoleBuffer(const WideConsoleBuffer&) = delete;
  WideConsoleBuffer& operator=(const WideConsoleBuffer&) = delete;
  // Whatever is still buffered is lost: callers flush and check.
  ~WideConsoleBuffer() override = default;

 protected:
  int_type overflow(int_type byte) override;
  int sync() override;

 private:
  void WriteBuffered();

  WideWriter write_;
  std::string pending_;  // the start of a sequence cut at the buffer's end
  std::array<char, 4096> buffer_{};
};

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_CLI_WIDE_CONSOLE_BUFFER_H_
