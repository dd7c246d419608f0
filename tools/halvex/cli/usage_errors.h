#ifndef HALVEX_TOOLS_HALVEX_CLI_USAGE_ERRORS_H_
#define HALVEX_TOOLS_HALVEX_CLI_USAGE_ERRORS_H_

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace halvex::tool {

// The usage message of `who` ("halvex" or "halvex note") for `fault`, and
// the line after it, which names the help to read:
// "halvex note: see 'halvex help note'".
std::string UsageMessage(const std::string& who, const std::string& fault);

// "no NAME given (note names)": the fault of a run without `operand`.
std::string NoOperandGiven(const CLI::Option& operand);

struct UsageFault {
  std::string who;
  std::string fault;
};

// What CLI11's `failure` to parse `args` for `app` was about, read from what
// it left in `app`, in the tool's words: an unknown subcommand or option
// (with the closest known name when one is close), a missing subcommand,
// operand or value, an unexpected operand, an option given more often than
// it is taken.
UsageFault DescribeParseFailure(const CLI::App& app,
                                const std::vector<std::string>& args,
                                const CLI::ParseError& failure);

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_CLI_USAGE_ERRORS_H_
