#ifndef HALVEX_TOOLS_HALVEX_CLI_CLI_H_
#define HALVEX_TOOLS_HALVEX_CLI_CLI_H_

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace halvex::tool {

// What a run of the tool reads and writes.
struct Console {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool inputIsTerminal;
  bool outputIsTerminal = false;
  // The translation files that --lang names, share/halvex/translations
  // beside the program's folder.
  std::filesystem::path languages = {};
};

// Exit statuses.
inline constexpr int kAllAnswered = 0;
inline constexpr int kNotFound = 1;
inline constexpr int kBadUsage = 2;
inline constexpr int kReadOrWriteFailed = 3;
inline constexpr int kInternalFailure = 4;

// Runs the tool on `args` (without the program name) and answers the exit
// status. A failed write to `console.out` or read from `console.in` ends the
// run with kReadOrWriteFailed and a message on `console.err`; any other
// exception, an exhausted allocator for one, with kInternalFailure and its
// message.
int RunCli(const std::vector<std::string>& args, Console& console);

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_CLI_CLI_H_
