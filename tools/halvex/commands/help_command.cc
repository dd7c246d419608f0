/*
 * Prints the help of the whole tool or of one subcommand, and for an unknown name suggests the
 * closest known one and marks bad usage.
 */
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli/closest_name.h"
#include "commands/command_table.h"
#include "text/quoted_text.h"

namespace halvex::tool {

void AddHelpCommand(CLI::App& app, Console& console, Outcome& outcome) {
  auto topic = std::make_shared<std::string>();
  CLI::App* command = app.add_subcommand(
      "help", "The help of the tool, or of one of its subcommands");
  command->add_option("SUBCOMMAND", *topic, "A subcommand")
      ->type_name("SUBCOMMAND");
  // `app` is searched when the callback runs, so subcommands added after this one are found too.
  command->callback([&app, topic, &console, &outcome] {
    if (topic->empty()) {
      // Through the formatter: App::help would give the help of the help
      // subcommand, the one that runs.
      console.out << app.get_formatter()->make_help(&app, app.get_name(),
                                                    CLI::AppFormatMode::Normal);
      return;
    }
    std::vector<std::string> names;
    // The filter matters: without one, get_subcommands gives only the subcommands that were parsed
    // on this command line.
    for (const CLI::App* sub :
         app.get_subcommands([](const CLI::App*) { return true; })) {
      if (sub->get_name() == *topic) {
        console.out << sub->help(app.get_name());
        return;
      }
      // The list is complete only when no name matched, which is the one case that uses it.
      names.push_back(sub->get_name());
    }
    console.err << "halvex help: unknown subcommand " << Quoted(*topic);
    const std::string closest = ClosestName(*topic, names);
    if (!closest.empty())
      console.err << "; did you mean " << Quoted(closest) << "?";
    console.err << '\n';
    outcome.MarkBadUsage();
  });
}

}  // namespace halvex::tool
