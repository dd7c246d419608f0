/*
 * Gives the pitch name of a note that is given either by name or by the library's note and octave
 * numbers. RunName installs the naming first, then chooses the source: standard input, two
 * operands as NOTE OCTAVE, or one operand as a name. Both forms meet in Print with a MIDI number
 * and the library's indexes. Errors are reported where they are found and marked in the outcome,
 * and on standard input the rest of the line is still answered.
 */
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/standard_input.h"
#include "cli/usage_errors.h"
#include "commands/command_table.h"
#include "commands/note_naming.h"
#include "commands/pitch_arguments.h"
#include "text/number_parsing.h"
#include "text/quoted_text.h"
#include "text/utf_conversion.h"

namespace halvex::tool {
namespace {

// Inclusive: 12 is a second way to write the A of the next octave, so notes have thirteen values,
// not twelve.
constexpr int kHighestNote = 12;

struct NameOptions {
  std::vector<std::string> pitch;  // a name, or the note and octave indexes
  NamingOptions naming;
  bool json = false;
};

// On standard input a word that begins so is a NOTE number, followed by its
// OCTAVE; any other word is a note name.
bool BeginsANumber(std::string_view word) {
  // The word must not be empty, as front() has no meaning then. The sign counts as a number's
  // start, so "-1" is taken for a NOTE and refused for its range instead of being read as a name.
  const char first = word.front();
  return (first >= '0' && first <= '9') || first == '+' || first == '-';
}

class NameAnswerer {
 public:
  NameAnswerer(const NameOptions& options, const InstalledNaming& naming,
               Console& console, Outcome& outcome)
      : options_(options),
        naming_(naming),
        console_(console),
        outcome_(outcome) {}

  void AnswerName(std::string_view text, const std::string& where) {
    const std::optional<MidiNumber> midi =
        ReadPitchName(text, where, naming_, "name", console_, outcome_);
    // A name carries no indexes of its own, so they are derived from the MIDI number.
    if (midi) Print(text, *midi, LibraryNoteOf(*midi));
  }

  void AnswerIndexes(std::string_view noteText, std::string_view octaveText,
                     const std::string& where) {
    const std::optional<int> note = ReadIndex(noteText, "NOTE", where);
    // Both numbers are read before either is judged, so one run reports a bad NOTE and a bad
    // OCTAVE together.
    const std::optional<int> octave = ReadIndex(octaveText, "OCTAVE", where);
    // Tests the value only if the note was read; ReadIndex has already reported one that was not.
    if (note && (*note < 0 || *note > kHighestNote)) {
      console_.err << "halvex name: " << where << "NOTE " << Quoted(noteText)
                   << " is out of range (0 to 12: 0 = A, 3 = C, 12 = the A "
                      "of the next octave)\n";
      outcome_.MarkBadUsage();
      return;
    }
    if (!note || !octave) return;
    // The indexes are kept as given, not reduced: "12 3" prints the same name as "0 4", but its
    // JSON still says note 12 and octave 3.
    const LibraryNote indexes{*note, *octave};
    Print(std::string(noteText) + " " + std::string(octaveText),
          MidiOf(indexes), indexes);
  }

  // One line of standard input: names, and NOTE OCTAVE pairs.
  void AnswerLine(const std::vector<std::string_view>& words,
                  const std::string& where) {
    // For "A4 12 3 Bb4" the first step answers A4, the second takes "12 3" as a pair and skips a
    // word, and the third answers Bb4.
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (!BeginsANumber(words[i])) {
        AnswerName(words[i], where);
      } else if (i + 1 < words.size()) {
        // The next word is taken as the OCTAVE whatever it looks like. In "3 A4" the A4 is refused
        // as an octave and is not read again as a name.
        AnswerIndexes(words[i], words[i + 1], where);
        ++i;
      } else {
        // A pair cannot run over to the next line, so a NOTE that ends its line is an error.
        console_.err << "halvex name: " << where << "NOTE " << Quoted(words[i])
                     << " has no OCTAVE after it on its line\n";
        outcome_.MarkBadUsage();
      }
    }
  }

 private:
  std::optional<int> ReadIndex(std::string_view text, const char* what,
                               const std::string& where) {
    const ParsedInteger parsed = ParseInteger(text);
    // Only a valid number returns from the switch; the two failures leave it to share the marking
    // of bad usage below.
    switch (parsed.kind) {
      case WholeNumber::kValid:
        return parsed.value;
      case WholeNumber::kOutOfRange:
        console_.err << "halvex name: " << where << what << " " << Quoted(text)
                     << " is out of range (" << std::numeric_limits<int>::min()
                     << " to " << std::numeric_limits<int>::max() << ")\n";
        break;
      case WholeNumber::kNotWhole:
        console_.err << "halvex name: " << where << what << " " << Quoted(text)
                     << " is not a whole number\n";
        break;
    }
    outcome_.MarkBadUsage();
    return std::nullopt;
  }

  void Print(std::string_view input, MidiNumber midi, LibraryNote indexes) {
    // The name depends on the MIDI number alone, so both ways of giving a note print alike in the
    // text form.
    const std::string name = naming_.Name(midi);
    if (!options_.json) {
      console_.out << name << '\n';
      return;
    }
    // The input goes through ValidUtf8 because dump() throws on a string that is not valid UTF-8.
    console_.out << nlohmann::json{{"input", ValidUtf8(input)},
                                   {"name", name},
                                   {"midi", midi},
                                   {"note", indexes.note},
                                   {"octave", indexes.octave}}
                        .dump()
                 << '\n';
  }

  // Held by reference: the objects that RunName passes must live as long as the answerer.
  const NameOptions& options_;
  const InstalledNaming& naming_;
  Console& console_;
  Outcome& outcome_;
};

void RunName(const NameOptions& options, const CLI::Option& operand,
             Console& console, Outcome& outcome) {
  const InstalledNaming naming(options.naming, "name", console, outcome);
  if (!naming.installed()) return;
  NameAnswerer answerer(options, naming, console, outcome);
  // Comes before the test for no operands, because an empty list can also mean that standard input
  // is to be read.
  if (ReadsStandardInput(options.pitch, console)) {
    ReadStandardInput("name", console, outcome,
                      [&answerer](const std::vector<std::string_view>& words,
                                  const std::string& where) {
                        answerer.AnswerLine(words, where);
                      });
  } else if (options.pitch.empty()) {
    console.err << UsageMessage("halvex name", NoOperandGiven(operand));
    outcome.MarkBadUsage();
  } else if (options.pitch.size() == 2) {
    answerer.AnswerIndexes(options.pitch[0], options.pitch[1], "");
  } else {
    // The parser allows at most two operands, so exactly one is left here. It is read as a name
    // even if it begins with a digit: "name 5" gets no message about a missing OCTAVE, unlike a
    // lone "5" on standard input.
    answerer.AnswerName(options.pitch[0], "");
  }
}

}  // namespace

void AddNameCommand(CLI::App& app, Console& console, Outcome& outcome) {
  // Owned jointly with the callback, because the parser fills the options and RunName reads them
  // after this function has returned.
  auto options = std::make_shared<NameOptions>();
  CLI::App* command = app.add_subcommand(
      "name",
      "The scientific pitch name of a note: given by its name (A4, A#4, Bb4, "
      "from C0 up, or with the letters of --lang: Ré4) or by the library's "
      "note number (0 = A ... 11 = G#, 12 = the A of the next octave) and "
      "octave index (from 27.5 * 2^octave Hz): 'name 0 4' and 'name 12 3' are "
      "both A4. Middle C is C4, MIDI 60. With '-', or with no operand and "
      "standard input not a terminal, reads from standard input note names and "
      "NOTE OCTAVE pairs, several to a line if wanted, separated by white "
      "space: a word that begins with a digit or a sign is a NOTE, and the "
      "next word of its line its OCTAVE; a word that begins with '#' starts a "
      "comment that runs to the end of its line.");
  // The pointer is kept for the message about a missing operand; the option itself belongs to
  // `command`.
  CLI::Option* operand =
      command
          ->add_option("PITCH", options->pitch,
                       "A note name, or NOTE OCTAVE, the library's numbers")
          ->type_name("NAME | NOTE OCTAVE")
          ->expected(1, 2);
  AddNamingOptions(*command, options->naming);
  command->add_flag("--json", options->json,
                    "One JSON object: the name, the MIDI note "
                    "number and the library's note and octave");
  command->callback([options, operand, &console, &outcome] {
    RunName(*options, *operand, console, outcome);
  });
}

}  // namespace halvex::tool
