/*
 * Builds the CLI11 app for one run, registers the commands on it, parses the arguments and turns
 * the result into the exit status, which comes from the Outcome shared by the commands when
 * parsing succeeds.
 */
#include "cli.h"

#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

#include <halvex/version.h>

#include "commands.h"

namespace halvex::tool {
namespace {

std::string VersionText() {
  return "halvex " + std::to_string(HALVEX_VERSION_MAJOR) + "." +
         std::to_string(HALVEX_VERSION_MINOR) + "." +
         std::to_string(HALVEX_VERSION_PATCH);
}

}  // namespace

int RunCli(const std::vector<std::string>& args, Console& console) {
  CLI::App app(
      "Halvex: musical notes, native media handlers and the "
      "application lifecycle, from the shell.",
      "halvex");
  app.set_version_flag("--version", VersionText());
  app.require_subcommand(1);
  app.footer(
      "Exit status: 0 all answered, 1 something not found, 2 bad usage or a "
      "value that is no number.");

  Outcome outcome;
  AddNoteCommand(app, console, outcome);
  AddNameCommand(app, console, outcome);
  AddHandlerCommands(app, console, outcome);
  AddLifecycleCommand(app, console, outcome);

  // CLI11's parse takes a vector of arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    // --help and --version arrive here as well: exit prints them and returns 0, while other parse
    // errors end as kBadUsage.
    const int status = app.exit(error, console.out, console.err);
    return status == 0 ? kAllAnswered : kBadUsage;
  }
  return outcome.status();
}

}  // namespace halvex::tool
