#ifndef HALVEX_TOOLS_HALVEX_CLI_ARGUMENT_PREPARATION_H_
#define HALVEX_TOOLS_HALVEX_CLI_ARGUMENT_PREPARATION_H_

#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

namespace halvex::tool {

struct PreparedArguments {
  std::vector<std::string> args;
  // Who refuses the arguments ("halvex", "halvex note") and why, in the
  // tool's words; empty when nothing is refused.
  std::string who;
  std::string fault;
};

// The arguments as CLI11 is to read them for `app`. CLI11 2.1.2 takes "-5"
// and "-1e3" as operands, but reads "-inf", "-nan" and "-.5" as short
// options and forgets a "--" once a subcommand has an operand: each of those
// texts reaches it marked as an operand, and the "--" is dropped. It would
// also take the next argument as the value of an empty "--a4=", which
// becomes "--a4" and "", and let a flag take a value ("--json=no"), which is
// refused here.
PreparedArguments PrepareArguments(const CLI::App& app,
                                   const std::vector<std::string>& args);

// Whether `text` carries the mark, and `text` without it.
bool IsMarked(std::string_view text);
std::string Unmarked(std::string_view text);

// Makes every option of `app` and of its subcommands that takes a value
// drop the mark from it.
void DropMarksOnParse(CLI::App& app);

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_CLI_ARGUMENT_PREPARATION_H_
