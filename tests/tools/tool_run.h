#ifndef HALVEX_TESTS_TOOLS_TOOL_RUN_H_
#define HALVEX_TESTS_TOOLS_TOOL_RUN_H_

#include <istream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace halvex::tool::testing {

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the tool in-process on `args`, with `input` as its standard input.
// --lang reads the translations of the source tree.
inline ToolRun RunTool(const std::vector<std::string>& args,
                       const std::string& input = "",
                       bool inputIsTerminal = true,
                       bool outputIsTerminal = false) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  Console console{
      in, out, err, inputIsTerminal, outputIsTerminal, HALVEX_TOOL_LANGUAGES};
  const int status = RunCli(args, console);
  return {status, out.str(), err.str()};
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

}  // namespace halvex::tool::testing

#endif  // HALVEX_TESTS_TOOLS_TOOL_RUN_H_
