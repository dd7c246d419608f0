/*
 * Turns note names and FIRST..LAST ranges into frequencies. The callback registered at the end
 * runs RunFreq, which reads the reference pitch, then the naming, and stops if either fails,
 * before any note is looked at. One FreqAnswerer then takes every word, from the operands or from
 * standard input, through a MIDI number to a printed answer. A word that fails ends only its own
 * answer; the words after it are still tried.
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
#include "text/number_formatting.h"
#include "text/quoted_text.h"
#include "text/utf_conversion.h"

namespace halvex::tool {
namespace {

constexpr std::string_view kRangeMark = "..";

struct FreqOptions {
  std::vector<std::string> names;
  // Kept as text: ReadReferencePitch parses it in RunFreq, and the help shows this default as
  // written.
  std::string a4 = "440";
  NamingOptions naming;
  bool json = false;
};

class FreqAnswerer {
 public:
  FreqAnswerer(const FreqOptions& options, const InstalledNaming& naming,
               double a4, Console& console, Outcome& outcome)
      : options_(options),
        naming_(naming),
        a4_(a4),
        console_(console),
        outcome_(outcome) {}

  // A note name, or a range FIRST..LAST of them.
  void AnswerText(std::string_view text, const std::string& where) {
    // Tested before the text is read as a name, so a text that holds the mark never reaches
    // ReadPitchName whole.
    if (text.find(kRangeMark) != std::string_view::npos) {
      AnswerRange(text, where);
      return;
    }
    const std::optional<MidiNumber> midi =
        ReadPitchName(text, where, naming_, "freq", console_, outcome_);
    if (!midi || !FitsAFloat(*midi, text, where)) return;
    Print(text, *midi);
  }

 private:
  void AnswerRange(std::string_view text, const std::string& where) {
    // The first mark splits the text: "C4..C5" gives "C4" and "C5", while "C4..C5..C6" gives "C4"
    // and "C5..C6", and the latter is then read as one name.
    const std::size_t mark = text.find(kRangeMark);
    const std::string_view first = text.substr(0, mark);
    const std::string_view last = text.substr(mark + kRangeMark.size());
    // Catches "..C5", "C4.." and a bare "..", so that ReadPitchName is not given an empty name.
    if (first.empty() || last.empty()) {
      console_.err << "halvex freq: " << where << Quoted(text)
                   << " is not a range of notes (FIRST..LAST: C4..C5)\n";
      outcome_.MarkBadUsage();
      return;
    }
    const std::string inRange = where + "range " + Quoted(text) + ": ";
    const std::optional<MidiNumber> low =
        ReadPitchName(first, inRange, naming_, "freq", console_, outcome_);
    // Read before the first end is tested, so both ends go through ReadPitchName even when the
    // first is bad.
    const std::optional<MidiNumber> high =
        ReadPitchName(last, inRange, naming_, "freq", console_, outcome_);
    if (!low || !high) return;
    // Equal ends pass: A4..A4 is a range of one note.
    if (*low > *high) {
      console_.err << "halvex freq: " << where << "range " << Quoted(text)
                   << " runs downwards: give its lower note first\n";
      outcome_.MarkBadUsage();
      return;
    }
    // Frequency rises with the MIDI number, so testing the upper end covers the whole range.
    // Testing it before the loop means that a refused range prints nothing at all.
    if (!FitsAFloat(*high, last, inRange)) return;
    // Both ends are included: C4..E4 runs from 60 to 64 and prints five answers.
    for (MidiNumber midi = *low; midi <= *high; ++midi) Print(text, midi);
  }

  bool FitsAFloat(MidiNumber midi, std::string_view text,
                  const std::string& where) {
    // Compared before Print narrows the value, because converting a double beyond the float range
    // is undefined.
    if (FrequencyOf(midi, a4_) <= std::numeric_limits<float>::max()) {
      return true;
    }
    console_.err << "halvex freq: " << where << Quoted(text)
                 << " is above the largest frequency a float holds\n";
    outcome_.MarkBadUsage();
    return false;
  }

  void Print(std::string_view input, MidiNumber midi) {
    // The narrowing relies on FitsAFloat having accepted this note, or a higher one of the same
    // range.
    const auto frequency = static_cast<float>(FrequencyOf(midi, a4_));
    // The name comes from the number alone, so A#4 and Bb4, both MIDI 70, are printed under the
    // same name whichever was typed.
    const std::string name = naming_.Name(midi);
    if (options_.json) {
      const LibraryNote indexes = LibraryNoteOf(midi);
      // dump() throws on a string that is not valid UTF-8, hence the conversion of the input. For
      // a range, "input" is the whole range text in each object, and "name" tells the notes apart.
      console_.out << nlohmann::json{{"input", ValidUtf8(input)},
                                     {"name", name},
                                     {"frequency", JsonNumber(frequency)},
                                     {"midi", midi},
                                     {"note", indexes.note},
                                     {"octave", indexes.octave}}
                          .dump()
                   << '\n';
    } else {
      console_.out << name << "  " << PlainText(frequency) << " Hz  MIDI "
                   << midi << '\n';
    }
  }

  // References, not copies: the options, the naming, the console and the outcome must outlive the
  // answerer. In RunFreq they do, being either its parameters or declared before it.
  const FreqOptions& options_;
  const InstalledNaming& naming_;
  double a4_;
  Console& console_;
  Outcome& outcome_;
};

// `operand` serves only the message for a missing NAME.
void RunFreq(const FreqOptions& options, const CLI::Option& operand,
             Console& console, Outcome& outcome) {
  const std::optional<double> a4 = ReadReferencePitch(
      options.a4, "freq", ReferenceUse::kGivesFrequencies, console, outcome);
  if (!a4) return;
  const InstalledNaming naming(options.naming, "freq", console, outcome);
  if (!naming.installed()) return;
  FreqAnswerer answerer(options, naming, *a4, console, outcome);
  // Asked before the test for an empty list, since no names at all can also mean that standard
  // input is to be read.
  if (ReadsStandardInput(options.names, console)) {
    ReadStandardInput("freq", console, outcome,
                      [&answerer](const std::vector<std::string_view>& words,
                                  const std::string& where) {
                        for (const std::string_view word : words) {
                          answerer.AnswerText(word, where);
                        }
                      });
    return;
  }
  if (options.names.empty()) {
    console.err << UsageMessage("halvex freq", NoOperandGiven(operand));
    outcome.MarkBadUsage();
    return;
  }
  // The empty `where` leaves the position out of the messages, as an operand has no input line.
  for (const std::string& text : options.names) answerer.AnswerText(text, "");
}

}  // namespace

void AddFreqCommand(CLI::App& app, Console& console, Outcome& outcome) {
  // The options must outlive this function: the parser writes into them and the callback reads
  // them later. The callback's copy of the pointer keeps them alive. `console` and `outcome` are
  // held by reference, so they must last until the parse is over.
  auto options = std::make_shared<FreqOptions>();
  CLI::App* command = app.add_subcommand(
      "freq",
      "The frequency of each named note (A4, A#4, Bb4, from C0 up) in equal "
      "temperament from the reference A4, with its MIDI note number. Middle C "
      "is C4, MIDI 60. A range FIRST..LAST (C4..C5) gives each note from FIRST "
      "up to LAST, both included, a semitone apart; a range that runs "
      "downwards is refused. With --lang or --translations, names in its "
      "letters are read too (Ré4, Do4..Do5). With '-', or with no name and "
      "standard input not a terminal, reads the names and ranges from standard "
      "input, several to a line if wanted, separated by white space; a word "
      "that begins with '#' starts a comment that runs to the end of its "
      "line.");
  CLI::Option* operand =
      command->add_option("NAME", options->names, "Note names")
          ->type_name("NAME");
  command->add_option("--a4", options->a4, "Reference pitch of A4 in hertz")
      ->type_name("HZ")
      ->capture_default_str();
  AddNamingOptions(*command, options->naming);
  command->add_flag("--json", options->json, "One JSON object per answer");
  command->callback([options, operand, &console, &outcome] {
    RunFreq(*options, *operand, console, outcome);
  });
}

}  // namespace halvex::tool
