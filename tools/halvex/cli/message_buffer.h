#ifndef HALVEX_TOOLS_HALVEX_CLI_MESSAGE_BUFFER_H_
#define HALVEX_TOOLS_HALVEX_CLI_MESSAGE_BUFFER_H_

#include <memory>
#include <streambuf>
#include <utility>

namespace halvex::tool {

// Carries the tool's messages to `target`, a buffer that throws when a write
// fails (DescriptorOutputBuffer, WideConsoleBuffer). A failed write turns the
// stream bad instead, as a failed write to std::cerr does: a message that
// cannot be written is lost, and nothing is thrown where a stream may not
// throw (the flush of std::unitbuf runs in a destructor).
class MessageBuffer : public std::streambuf {
 public:
  explicit MessageBuffer(std::unique_ptr<std::streambuf> target)
      : target_(std::move(target)) {}
  MessageBuffer(const MessageBuffer&) = delete;
  MessageBuffer& operator=(const MessageBuffer&) = delete;

 protected:
  int_type overflow(int_type byte) override;
  std::streamsize xsputn(const char_type* text,
                         std::streamsize length) override;
  int sync() override;

 private:
  std::unique_ptr<std::streambuf> target_;
};

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_CLI_MESSAGE_BUFFER_H_
