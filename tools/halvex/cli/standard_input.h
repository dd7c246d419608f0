#ifndef HALVEX_TOOLS_HALVEX_CLI_STANDARD_INPUT_H_
#define HALVEX_TOOLS_HALVEX_CLI_STANDARD_INPUT_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "cli/outcome.h"

namespace halvex::tool {

// Longer lines are skipped unread, so that endless input without a line
// break cannot exhaust memory.
inline constexpr std::size_t kLongestInputLine = 4096;

// Whether a command given `operands` reads standard input instead: with the
// one operand "-", or with none and standard input not a terminal.
bool ReadsStandardInput(const std::vector<std::string>& operands,
                        const Console& console);

// The words of one line of standard input, and "line N: " to put before a
// message about them.
using AnswerLine = std::function<void(
    const std::vector<std::string_view>& words, const std::string& where)>;

// Reads standard input to its end and hands `answer` the words of each line
// as soon as it is read, so that answers follow a pipe line by line. Words
// are separated by white space (blanks, tabs, carriage returns); a word that
// begins with "#" starts a comment that runs to the end of its line; a line
// without words is skipped. A line longer than kLongestInputLine bytes is
// skipped too, with a message of `command` ("note"), and marks bad usage. A
// failed read throws, through the stream's exceptions().
void ReadStandardInput(const std::string& command, Console& console,
                       Outcome& outcome, const AnswerLine& answer);

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_CLI_STANDARD_INPUT_H_
