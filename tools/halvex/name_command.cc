/*
 * Implements the name subcommand, which prints the scientific pitch name of one note. The note
 * comes either as a name or as the library's note and octave numbers, and the count of arguments
 * decides which. Either way RunName ends up with both the MIDI number, from which the name is
 * made, and the library's indexes, which only the JSON answer shows.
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
#include "number_parsing.h"
#include "pitch_arguments.h"
#include "quoted_text.h"

namespace halvex::tool {
namespace {

// One more than the eleven semitones above A: the library also counts the A that closes the
// octave, so 12 3 and 0 4 are the same note.
constexpr int kHighestNote = 12;

struct NameOptions {
  std::vector<std::string> pitch;  // a name, or the note and octave indexes
  NamingOptions naming;
  bool json = false;
};

// Reports a fault but leaves the outcome alone; RunName marks bad usage once for both numbers.
// `what` is the argument's name as the message shows it.
std::optional<int> ReadIndex(const std::string& text, const char* what,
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

// Reads both numbers before judging either, so one run reports the faults of both: "13 x" gives a
// message for the octave and one for the note.
std::optional<LibraryNote> ReadIndexes(const std::string& noteText,
                                       const std::string& octaveText,
                                       Console& console) {
  const std::optional<int> note = ReadIndex(noteText, "NOTE", console);
  const std::optional<int> octave = ReadIndex(octaveText, "OCTAVE", console);
  if (note && (*note < 0 || *note > kHighestNote)) {
    console.err << "halvex name: NOTE " << Quoted(noteText)
                << " is out of range (0 to 12: 0 = A, 3 = C, 12 = the A of "
                   "the next octave)\n";
    return std::nullopt;
  }
  // ReadIndex has already said why, so no further message is needed.
  if (!note || !octave) return std::nullopt;
  return LibraryNote{*note, *octave};
}

// Relies on the parser having let through one or two values, so pitch[0] exists and any size but 2
// means a single name.
void RunName(const NameOptions& options, Console& console, Outcome& outcome) {
  std::optional<LibraryNote> indexes;
  std::optional<MidiNumber> midi;
  if (options.pitch.size() == 2) {
    indexes = ReadIndexes(options.pitch[0], options.pitch[1], console);
    if (!indexes) {
      outcome.MarkBadUsage();
      return;
    }
    // The indexes stay as typed: for 12 3 the JSON answer says note 12, octave 3, not note 0,
    // octave 4.
    midi = MidiOf(*indexes);
  } else {
    midi = ReadPitchName(options.pitch[0], "name", console, outcome);
    if (!midi) return;
    indexes = LibraryNoteOf(*midi);
  }
  // Must live until the name has been made, as its destructor restores the library's letters.
  const InstalledNaming naming(options.naming, "name", console, outcome);
  if (!naming.installed()) return;
  const std::string name = naming.Name(*midi);
  if (!options.json) {
    console.out << name << '\n';
    return;
  }
  std::string input = options.pitch[0];
  // Joins the two arguments as they were typed, so 0 4 is reported as the input "0 4".
  if (options.pitch.size() == 2) input += " " + options.pitch[1];
  console.out << nlohmann::json{{"input", input},
                                {"name", name},
                                {"midi", *midi},
                                {"note", indexes->note},
                                {"octave", indexes->octave}}
                     .dump()
              << '\n';
}

}  // namespace

void AddNameCommand(CLI::App& app, Console& console, Outcome& outcome) {
  // Shared with the callback, as the parser fills the fields and the callback reads them after
  // this function has returned.
  auto options = std::make_shared<NameOptions>();
  CLI::App* command = app.add_subcommand(
      "name",
      "The scientific pitch name of a note: given by its name (A4, A#4, Bb4, "
      "from C0 up) or by the library's note number (0 = A ... 11 = G#, 12 = "
      "the A of the next octave) and octave index (from 27.5 * 2^octave "
      "Hz): 'name 0 4' and 'name 12 3' are both A4. Middle C is C4, MIDI "
      "60.");
  // The bounds of one and two values are what RunName builds on when it tells the two forms apart
  // by their count.
  command
      ->add_option("PITCH", options->pitch,
                   "A note name, or NOTE OCTAVE, the library's numbers")
      ->type_name("NAME | NOTE OCTAVE")
      ->expected(1, 2)
      ->required();
  AddNamingOptions(*command, options->naming);
  command->add_flag("--json", options->json,
                    "One JSON object: the name, the MIDI note "
                    "number and the library's note and octave");
  command->callback(
      [options, &console, &outcome] { RunName(*options, console, outcome); });
}

}  // namespace halvex::tool
