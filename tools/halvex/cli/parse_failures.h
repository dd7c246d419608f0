#ifndef HALVEX_TOOLS_HALVEX_CLI_PARSE_FAILURES_H_
#define HALVEX_TOOLS_HALVEX_CLI_PARSE_FAILURES_H_

#include <string>

#include <CLI/CLI.hpp>

namespace halvex::tool {

// The tool's words for a failure that CLI11 reports as it parses, chosen by
// the kind of failure and never CLI11's own text. DescribeParseFailure words
// every fault that the tool's arguments can have today; these stand for any
// that a later change to the options or to CLI11 lets through, and a kind
// not known here gets words of its own too.
std::string ParseFailureText(const CLI::ParseError& failure);

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_CLI_PARSE_FAILURES_H_
