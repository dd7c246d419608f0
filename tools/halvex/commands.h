#ifndef HALVEX_TOOLS_HALVEX_COMMANDS_H_
#define HALVEX_TOOLS_HALVEX_COMMANDS_H_

#include <CLI/CLI.hpp>

#include "cli.h"
#include "outcome.h"

namespace halvex::tool {

// Each adds one subcommand to `app`; the subcommand writes to `console` and
// records its exit status in `outcome` when it runs.
void AddNoteCommand(CLI::App& app, Console& console, Outcome& outcome);
void AddNameCommand(CLI::App& app, Console& console, Outcome& outcome);
void AddFreqCommand(CLI::App& app, Console& console, Outcome& outcome);
void AddHandlerCommands(CLI::App& app, Console& console, Outcome& outcome);
void AddLifecycleCommand(CLI::App& app, Console& console, Outcome& outcome);
// "help [SUBCOMMAND]": the help of `app` or of one of its subcommands.
void AddHelpCommand(CLI::App& app, Console& console, Outcome& outcome);

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_COMMANDS_H_
