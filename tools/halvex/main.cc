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
  const std::vector<std::string> args(argv + 1, argv + argc);
  halvex::tool::DescriptorInputBuffer inputBuffer(kStandardInput);
  halvex::tool::DescriptorOutputBuffer outputBuffer(kStandardOutput);
  std::istream input(&inputBuffer);
  std::ostream output(&outputBuffer);
  halvex::tool::Console console{input, output, std::cerr,
                                StandardInputIsTerminal()};
  return halvex::tool::RunCli(args, console);
}
