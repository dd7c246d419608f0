/*
 * Registers the subcommands by calling each function of one table in turn, so a command missing
 * from the table is not added here.
 */
#include "commands/command_table.h"

namespace halvex::tool {
namespace {

constexpr AddCommand kCommands[] = {
    &AddNoteCommand,    &AddNameCommand,     &AddFreqCommand,
    &AddHandlerCommand, &AddHandlersCommand, &AddLifecycleCommand,
    &AddHelpCommand,
};

}  // namespace

void AddCommands(CLI::App& app, Console& console, Outcome& outcome) {
  for (const AddCommand add : kCommands) add(app, console, outcome);
}

}  // namespace halvex::tool
