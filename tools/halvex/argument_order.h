#ifndef HALVEX_TOOLS_HALVEX_ARGUMENT_ORDER_H_
#define HALVEX_TOOLS_HALVEX_ARGUMENT_ORDER_H_

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace halvex::tool {

struct OrderedArguments {
  std::vector<std::string> args;
  // The subcommand named, empty when there is none.
  std::string subcommand;
  // The usage message of the first fault that CLI11 would find, in the
  // tool's words: an unknown subcommand or option (with the closest known
  // name when one is close), a missing subcommand, argument or value, an
  // unexpected argument or value, an option given more often than it is
  // taken. Empty when there is none.
  std::string error;
};

// Orders the arguments of a run for `app` as CLI11 reads them best: the
// top-level options, the subcommand, its options with their values, then
// "--" and its positional arguments in their order. So "--" may stand
// anywhere after the subcommand, and a text that reads as a number ("-5",
// "-inf", "-.5") is a positional argument, not an option.
OrderedArguments OrderArguments(const CLI::App& app,
                                const std::vector<std::string>& args);

// The line after a usage message of `who` ("halvex" or "halvex note"),
// which names the help to read: "halvex note: see 'halvex help note'".
std::string HelpHint(const std::string& who);

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_ARGUMENT_ORDER_H_
