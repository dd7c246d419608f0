/*
 * Names the nearest note to each frequency, with its distance in cents and its MIDI number.
 * RunNote checks the reference pitch, the number of decimals and the naming, in that order, and
 * stops at the first that fails, before any frequency is read. A NoteAnswerer then parses each
 * text, has AnswerNote scale it and ask the library, and prints the result. A text that is not a
 * number is an error and is marked, but a frequency outside the range of notes is a normal answer
 * with a reason.
 */
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/standard_input.h"
#include "commands/command_table.h"
#include "commands/note_answer.h"
#include "commands/note_naming.h"
#include "commands/pitch_arguments.h"
#include "text/number_formatting.h"
#include "text/number_parsing.h"
#include "text/quoted_text.h"
#include "text/utf_conversion.h"

namespace halvex::tool {
namespace {

struct NoteOptions {
  std::vector<std::string> frequencies;
  std::string a4 = "440";
  // Text, like `a4`, so that ReadCentsDecimals can refuse a bad value with its own message.
  std::string centsDecimals = "0";
  NamingOptions naming;
  bool json = false;
};

constexpr int kMostCentsDecimals = 6;

// The digits after the point that --cents-decimals gives; nothing, with a
// message and bad usage marked, for a text that is no whole number from 0 to
// kMostCentsDecimals.
std::optional<int> ReadCentsDecimals(const std::string& text, Console& console,
                                     Outcome& outcome) {
  const ParsedInteger parsed = ParseInteger(text);
  // The kind is tested first, since the value counts only for a valid number.
  if (parsed.kind == WholeNumber::kValid && parsed.value >= 0 &&
      parsed.value <= kMostCentsDecimals) {
    return parsed.value;
  }
  console.err << "halvex note: --cents-decimals " << Quoted(text)
              << " is not a whole number from 0 to " << kMostCentsDecimals
              << '\n';
  outcome.MarkBadUsage();
  return std::nullopt;
}

const char* RangeText(NoteRange range) {
  switch (range) {
    case NoteRange::kBelow:
      return "below the range of notes";
    case NoteRange::kAbove:
      return "above the range of notes";
    case NoteRange::kNotAFrequency:
      return "not a frequency";
    case NoteRange::kInside:
      // An inside answer needs no reason, so it falls through to the empty text; Print asks only
      // for the other ranges.
      break;
  }
  return "";
}

class NoteAnswerer {
 public:
  NoteAnswerer(const NoteOptions& options, const InstalledNaming& naming,
               double factor, int centsDecimals, Console& console,
               Outcome& outcome)
      : options_(options),
        naming_(naming),
        factor_(factor),
        centsDecimals_(centsDecimals),
        console_(console),
        outcome_(outcome) {}

  void AnswerText(std::string_view text, const std::string& where) {
    // Parsed as a float, the type the library is asked with, so the answer echoes the frequency
    // after that rounding.
    const std::optional<float> frequency = ParseFloat(text);
    if (!frequency) {
      console_.err << "halvex note: " << where << Quoted(text)
                   << " is not a number (expected a frequency in hertz)\n";
      outcome_.MarkBadUsage();
      return;
    }
    // The outcome is not touched from here on: "below the range of notes" is an answer, not a
    // failure.
    Print(text, AnswerNote(*frequency, factor_));
  }

 private:
  void Print(std::string_view input, const NoteAnswer& answer) {
    const bool inside = answer.range == NoteRange::kInside;
    // Computed for every answer but printed only inside the range, because outside it the note and
    // octave do not describe the frequency.
    const MidiNumber midi = MidiOf({answer.note, answer.octave});
    const std::string name = inside ? naming_.Name(midi) : "";
    if (options_.json) {
      // Every object has all these keys, with null for name, midi and cents outside the range, so
      // a reader can rely on them. Note and octave are the library's own numbers even then. The
      // cents ignore centsDecimals_. Both sides of each conditional are made json because they
      // need one common type.
      nlohmann::json object = {
          {"input", ValidUtf8(input)},
          {"frequency", JsonNumber(answer.frequency)},
          {"askedFrequency", JsonNumber(answer.asked)},
          {"inRange", inside},
          {"name", inside ? nlohmann::json(name) : nlohmann::json(nullptr)},
          {"midi", inside ? nlohmann::json(midi) : nlohmann::json(nullptr)},
          {"cents", inside ? JsonNumber(static_cast<float>(answer.cents))
                           : nlohmann::json(nullptr)},
          {"note", answer.note},
          {"octave", answer.octave},
      };
      // The only optional key: it is present exactly when "inRange" is false.
      if (!inside) object["reason"] = RangeText(answer.range);
      console_.out << object.dump() << '\n';
    } else {
      console_.out << PlainText(answer.frequency) << " Hz  ";
      if (inside) {
        // At the default tuning 445 Hz is about 19.56 cents above A4; centsDecimals_ sets how many
        // of those decimals are shown.
        console_.out << name << "  " << CentsText(answer.cents, centsDecimals_)
                     << " cents  MIDI " << midi;
      } else {
        console_.out << RangeText(answer.range);
      }
      console_.out << '\n';
    }
    // Flushed after each answer, so a program that feeds frequencies one at a time through a pipe
    // gets each answer without waiting for a full buffer.
    console_.out.flush();
  }

  // The options and the naming are references and must outlive the answerer; the factor and the
  // number of decimals are already parsed and are copied.
  const NoteOptions& options_;
  const InstalledNaming& naming_;
  double factor_;
  int centsDecimals_;
  Console& console_;
  Outcome& outcome_;
};

void RunNote(const NoteOptions& options, Console& console, Outcome& outcome) {
  const std::optional<double> a4 = ReadReferencePitch(
      options.a4, "note", ReferenceUse::kScalesFrequencies, console, outcome);
  if (!a4) return;
  // TuningFactor gives nothing for a pitch it cannot use, and the result is not tested here. This
  // relies on ReadReferencePitch refusing such a pitch when told kScalesFrequencies, so the two
  // must agree on the limits.
  const double factor = *TuningFactor(*a4);
  // Checked even with --json, where the value has no effect, so a bad one is refused in both
  // forms.
  const std::optional<int> centsDecimals =
      ReadCentsDecimals(options.centsDecimals, console, outcome);
  if (!centsDecimals) return;
  const InstalledNaming naming(options.naming, "note", console, outcome);
  if (!naming.installed()) return;
  NoteAnswerer answerer(options, naming, factor, *centsDecimals, console,
                        outcome);
  // Comes before the test for an empty list, which can also mean that standard input is to be
  // read.
  if (ReadsStandardInput(options.frequencies, console)) {
    ReadStandardInput("note", console, outcome,
                      [&answerer](const std::vector<std::string_view>& words,
                                  const std::string& where) {
                        for (const std::string_view word : words) {
                          // Each word is answered by itself, so a bad one does not hold back the
                          // rest of its line.
                          answerer.AnswerText(word, where);
                        }
                      });
    return;
  }
  if (options.frequencies.empty()) {
    console.err << "halvex note: give at least one frequency in hertz, or '-' "
                   "to read them from standard input\n";
    outcome.MarkBadUsage();
    return;
  }
  // Operands are answered in the order given, with no position in their messages.
  for (const std::string& text : options.frequencies) {
    answerer.AnswerText(text, "");
  }
}

}  // namespace

void AddNoteCommand(CLI::App& app, Console& console, Outcome& outcome) {
  // The parser stores into these options after this function has returned, and the callback reads
  // them later still; its copy of the pointer keeps them alive until then.
  auto options = std::make_shared<NoteOptions>();
  CLI::App* command = app.add_subcommand(
      "note",
      "The nearest note to each frequency: its scientific pitch name (A4 = 440 "
      "Hz, middle C = C4), the distance in cents and the MIDI note number (A4 "
      "= 69, C4 = 60). With '-', or with no frequency and standard input not a "
      "terminal, reads the frequencies from standard input, several to a line "
      "if wanted, separated by white space; a word that begins with '#' starts "
      "a comment that runs to the end of its line. --json adds the library's "
      "own numbers, note (0 = A ... 12) and octave (the index from 27.5 * "
      "2^octave Hz).");
  // Not marked as required, because a call without frequencies may read standard input; RunNote
  // reports the case where it does not.
  command->add_option("FREQ", options->frequencies, "Frequencies in hertz")
      ->type_name("HZ");
  AddNamingOptions(*command, options->naming);
  command
      ->add_option("--a4", options->a4,
                   "Reference pitch of A4 in hertz; the library is asked "
                   "with each frequency scaled to A4 = 440 Hz")
      ->type_name("HZ")
      ->capture_default_str();
  command
      ->add_option("--cents-decimals", options->centsDecimals,
                   "Digits after the point of the cents in the text output, "
                   "0 to 6; --json always gives them in full")
      ->type_name("N")
      ->capture_default_str();
  command->add_flag("--json", options->json, "One JSON object per answer");
  command->callback(
      [options, &console, &outcome] { RunNote(*options, console, outcome); });
}

}  // namespace halvex::tool
