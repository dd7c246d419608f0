#include <exception>
#include <iostream>
#include <istream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <cwchar>

#include <halvex/text.h>
#endif

#include "cli/cli.h"
#include "cli/descriptor_buffers.h"
#include "cli/message_buffer.h"
#include "cli/standard_streams.h"

namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;

int Run(const std::vector<std::string>& args) {
  // RunCli reports what its commands throw; this catches what is thrown
  // before it runs or while it reports, so that no exception ends the
  // process with an abort.
  try {
    halvex::tool::DescriptorInputBuffer inputBuffer(kStandardInput);
    const std::unique_ptr<std::streambuf> outputBuffer =
        halvex::tool::OutputBufferFor(kStandardOutput);
    halvex::tool::MessageBuffer errorBuffer(
        halvex::tool::OutputBufferFor(kStandardError));
    std::istream input(&inputBuffer);
    std::ostream output(outputBuffer.get());
    // Each message reaches standard error at once, as through std::cerr; a
    // refused one turns the stream bad and is lost, as there, and the exit
    // status stays that of the command.
    std::ostream error(&errorBuffer);
    error << std::unitbuf;
    halvex::tool::Console console{input,
                                  output,
                                  error,
                                  halvex::tool::IsTerminal(kStandardInput),
                                  halvex::tool::IsTerminal(kStandardOutput),
                                  halvex::tool::ProgramFolder() / ".." /
                                      "share" / "halvex" / "translations"};
    return halvex::tool::RunCli(args, console);
  } catch (const std::exception& failure) {
    std::cerr << "halvex: " << failure.what() << '\n';
  } catch (...) {
    std::cerr << "halvex: unknown failure\n";
  }
  return halvex::tool::kInternalFailure;
}

}  // namespace

#if defined(_WIN32)
// The arguments in UTF-16, whatever the code page, turned to the UTF-8 that
// the tool works in.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  try {
    for (int i = 1; i < argc; ++i) {
      const wchar_t* arg = argv[i];
      args.push_back(halvex::utility::ToUtf8(
          halvex::utility::U16String(arg, arg + std::wcslen(arg))));
    }
  } catch (const std::exception& failure) {
    std::cerr << "halvex: " << failure.what() << '\n';
    return halvex::tool::kInternalFailure;
  }
  return Run(args);
}
#else
int main(int argc, char** argv) {
  std::vector<std::string> args;
  try {
    args.assign(argv + 1, argv + argc);
  } catch (const std::exception& failure) {
    std::cerr << "halvex: " << failure.what() << '\n';
    return halvex::tool::kInternalFailure;
  }
  return Run(args);
}
#endif
