#ifndef HALVEX_TESTS_TOOLS_FAILING_STREAMS_H_
#define HALVEX_TESTS_TOOLS_FAILING_STREAMS_H_

#include <cerrno>
#include <cstddef>
#include <istream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/cli.h"

namespace halvex::tool::testing {

// Takes `room` bytes, then refuses every byte as a full disk would.
class FullAfter : public std::streambuf {
 public:
  explicit FullAfter(std::size_t room) : room_(room) {}
  const std::string& written() const { return written_; }

 protected:
  int_type overflow(int_type byte) override {
    if (room_ == 0) return traits_type::eof();
    --room_;
    written_.push_back(traits_type::to_char_type(byte));
    return byte;
  }

 private:
  std::size_t room_;
  std::string written_;
};

// Hands out `text`, then fails as a read of a broken device does.
class FailsAfter : public std::streambuf {
 public:
  explicit FailsAfter(std::string text) : text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  int_type underflow() override {
    throw std::system_error(EIO, std::generic_category(), "read");
  }

 private:
  std::string text_;
};

struct FailingRun {
  int status;
  std::string err;
};

// Runs the tool in-process with standard input and output through `in` and
// `out`; standard input is no terminal.
inline FailingRun RunWith(const std::vector<std::string>& args,
                          std::streambuf& in, std::streambuf& out) {
  std::istream input(&in);
  std::ostream output(&out);
  std::ostringstream err;
  Console console{input, output, err, false};
  const int status = RunCli(args, console);
  return {status, err.str()};
}

}  // namespace halvex::tool::testing

#endif  // HALVEX_TESTS_TOOLS_FAILING_STREAMS_H_
