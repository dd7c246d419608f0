#include <exception>
#include <iostream>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include "cli.h"
#include "descriptor_buffers.h"

namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;

bool StandardInputIsTerminal() {
#if defined(_WIN32)
  return _isatty(kStandardInput) != 0;
#else
  return isatty(kStandardInput) != 0;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  // RunCli reports what its commands throw; this catches what is thrown
  // before it runs or while it reports, so that no exception ends the
  // process with an abort.
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    halvex::tool::DescriptorInputBuffer inputBuffer(kStandardInput);
    halvex::tool::DescriptorOutputBuffer outputBuffer(kStandardOutput);
    std::istream input(&inputBuffer);
    std::ostream output(&outputBuffer);
    halvex::tool::Console console{input, output, std::cerr,
                                  StandardInputIsTerminal()};
    return halvex::tool::RunCli(args, console);
  } catch (const std::exception& failure) {
    std::cerr << "halvex: " << failure.what() << '\n';
  } catch (...) {
    std::cerr << "halvex: unknown failure\n";
  }
  return halvex::tool::kInternalFailure;
}
