#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "commands.h"
#include "note_text.h"
#include "number_parsing.h"
#include "quoted_text.h"

namespace halvex::tool {
namespace {

struct NameOptions {
  std::string note;
  std::string octave;
  bool flatsOnly = false;
  bool ascii = false;
};

std::optional<int> ParseArgument(const std::string& text, const char* what,
                                 Console& console) {
  const ParsedInteger parsed = ParseInteger(text);
  switch (parsed.kind) {
    case WholeNumber::kValid:
      return parsed.value;
    case WholeNumber::kOutOfRange:
      console.err << "halvex name: " << what << " " << Quoted(text)
                  << " is out of range (" << std::numeric_limits<int>::min()
                  << " to " << std::numeric_limits<int>::max() << ")\n";
      break;
    case WholeNumber::kNotWhole:
      console.err << "halvex name: " << what << " " << Quoted(text)
                  << " is not a whole number\n";
      break;
  }
  return std::nullopt;
}

void RunName(const NameOptions& options, Console& console, Outcome& outcome) {
  const std::optional<int> note = ParseArgument(options.note, "NOTE", console);
  const std::optional<int> octave =
      ParseArgument(options.octave, "OCTAVE", console);
  if (!note || !octave) {
    outcome.BadUsage();
    return;
  }
  console.out << NoteName(*note, *octave, options.flatsOnly, options.ascii)
              << '\n';
}

}  // namespace

void AddNameCommand(CLI::App& app, Console& console, Outcome& outcome) {
  auto options = std::make_shared<NameOptions>();
  CLI::App* command = app.add_subcommand(
      "name", "The name of a note number (0 = A ... 12) in an octave index");
  command->add_option("NOTE", options->note, "Note number")
      ->type_name("INT")
      ->required();
  command->add_option("OCTAVE", options->octave, "Octave index")
      ->type_name("INT")
      ->required();
  command->add_flag("--flats", options->flatsOnly,
                    "Name black keys by their flat alone");
  command->add_flag("--ascii", options->ascii, "Show '#' for the sharp sign");
  command->callback(
      [options, &console, &outcome] { RunName(*options, console, outcome); });
}

}  // namespace halvex::tool
