#ifndef HALVEX_TOOLS_HALVEX_CLI_DESCRIPTOR_BUFFERS_H_
#define HALVEX_TOOLS_HALVEX_CLI_DESCRIPTOR_BUFFERS_H_

#include <array>
#include <streambuf>

namespace halvex::tool {

// Stream buffers over a file descriptor that throw std::system_error, with
// the operating system's reason, when a read or write fails. A stream turns
// bad on it (and passes it on when its exceptions() include badbit), where
// the standard streams would see a failed read as the end of the input.
class DescriptorInputBuffer : public std::streambuf {
 public:
  explicit DescriptorInputBuffer(int descriptor) : descriptor_(descriptor) {}

 protected:
  int_type underflow() override;

 private:
  int descriptor_;
  std::array<char, 4096> buffer_{};
};

class DescriptorOutputBuffer : public std::streambuf {
 public:
  explicit DescriptorOutputBuffer(int descriptor);
  DescriptorOutputBuffer(const DescriptorOutputBuffer&) = delete;
  DescriptorOutputBuffer& operator=(const DescriptorOutputBuffer&) = delete;
  // Whatever is still buffered is lost: callers flush and check.
  ~DescriptorOutputBuffer() override = default;

 protected:
  int_type overflow(int_type byte) override;
  int sync() override;

 private:
  void WriteBuffered();

  int descriptor_;
  std::array<char, 4096> buffer_{};
};

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_CLI_DESCRIPTOR_BUFFERS_H_
