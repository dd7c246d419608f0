#ifndef HALVEX_TOOLS_HALVEX_COMMANDS_COMMAND_TABLE_H_
#define HALVEX_TOOLS_HALVEX_COMMANDS_COMMAND_TABLE_H_

#include <CLI/CLI.hpp>

#include "cli/cli.h"
#include "cli/outcome.h"

namespace halvex::tool {

// Each adds one subcommand to `app`, defined in the command's own file; the
// subcommand writes to `console` and records its exit status in `outcome`
// when it runs.
using AddCommand = void (*)(CLI::App& app, Console& console, Outcome& outcome);

void AddNoteCommand(CLI::App& app, Console& console, Outcome& outcome);
void AddNameCommand(CLI::App& app, Console& console, Outcome& outcome);
void AddFreqCommand(CLI::App& app, Console& console, Outcome& outcome);
void AddHandlerCommand(CLI::App& app, Console& console, Outcome& outcome);
void AddHandlersCommand(CLI::App& app, Console& console, Outcome& outcome);
void AddLifecycleCommand(CLI::App& app, Console& console, Outcome& outcome);
// "help [SUBCOMMAND]": the help of `app` or of one of its subcommands.
void AddHelpCommand(CLI::App& app, Console& console, Outcome& outcome);

// Every subcommand, in the order the help lists them.
void AddCommands(CLI::App& app, Console& console, Outcome& outcome);

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_COMMANDS_COMMAND_TABLE_H_
