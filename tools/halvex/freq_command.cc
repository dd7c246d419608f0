/*
 * Implements the freq subcommand, which turns note names into frequencies. The callback runs after
 * parsing: it settles the reference pitch, installs the naming, then answers the names one by one
 * in the order given. A fault in the options ends the run before any answer, while a fault in one
 * name only skips that name.
 */
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands.h"
#include "note_naming.h"
#include "number_formatting.h"
#include "pitch_arguments.h"
#include "quoted_text.h"

namespace halvex::tool {
namespace {

struct FreqOptions {
  std::vector<std::string> names;
  // Kept as text so that a refusal can quote what was typed. The default passes through the same
  // check as a typed value.
  std::string a4 = "440";
  NamingOptions naming;
  bool json = false;
};

void RunFreq(const FreqOptions& options, Console& console, Outcome& outcome) {
  const std::optional<double> a4 = ReadReferencePitch(
      options.a4, "freq", ReferenceUse::kGivesFrequencies, console, outcome);
  if (!a4) return;
  // Stays in scope for the whole loop, because its destructor takes the installed letters away
  // again.
  const InstalledNaming naming(options.naming, "freq", console, outcome);
  if (!naming.installed()) return;
  for (const std::string& text : options.names) {
    const std::optional<MidiNumber> midi =
        ReadPitchName(text, "freq", console, outcome);
    if (!midi) continue;
    const double exact = FrequencyOf(*midi, *a4);
    // The check of --a4 only ensures that C0 fits a float, so higher notes can still overflow:
    // with --a4 1e39, C0 is about 3.7e37 and fits, but C4 is about 5.9e38 and does not. The test
    // precedes the cast, which is undefined for such values, and its negated form also catches
    // NaN.
    if (!(exact <= std::numeric_limits<float>::max())) {
      console.err << "halvex freq: " << Quoted(text)
                  << " is above the largest frequency a float holds\n";
      outcome.MarkBadUsage();
      continue;
    }
    const auto frequency = static_cast<float>(exact);
    const std::string name = naming.Name(*midi);
    if (options.json) {
      const LibraryNote indexes = LibraryNoteOf(*midi);
      console.out << nlohmann::json{{"input", text},
                                    {"name", name},
                                    {"frequency", JsonNumber(frequency)},
                                    {"midi", *midi},
                                    {"note", indexes.note},
                                    {"octave", indexes.octave}}
                         .dump()
                  << '\n';
    } else {
      console.out << name << "  " << PlainText(frequency) << " Hz  MIDI "
                  << *midi << '\n';
    }
  }
}

}  // namespace

void AddFreqCommand(CLI::App& app, Console& console, Outcome& outcome) {
  // Shared with the callback, which runs after this function has returned. `console` and `outcome`
  // are captured by reference and must outlive the parse.
  auto options = std::make_shared<FreqOptions>();
  CLI::App* command = app.add_subcommand(
      "freq",
      "The frequency of each named note (A4, A#4, Bb4, from C0 up) in equal "
      "temperament from the reference A4, with its MIDI note number. Middle "
      "C is C4, MIDI 60.");
  command->add_option("NAME", options->names, "Note names")
      ->type_name("NAME")
      ->required();
  command->add_option("--a4", options->a4, "Reference pitch of A4 in hertz")
      ->type_name("HZ")
      ->capture_default_str();
  AddNamingOptions(*command, options->naming);
  command->add_flag("--json", options->json, "One JSON object per answer");
  command->callback(
      [options, &console, &outcome] { RunFreq(*options, console, outcome); });
}

}  // namespace halvex::tool
