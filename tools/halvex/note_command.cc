/*
 * Answers each frequency given as an argument, or one a line on standard input, with its nearest
 * note as plain text or a JSON object. AddNoteCommand registers the options and a callback;
 * RunNote settles the reference pitch and the naming before anything is answered, then passes each
 * text to one NoteAnswerer. A text that is no number is reported on the error stream and marks bad
 * usage, and the run goes on with the next. Answers are flushed one by one, so a program at the
 * other end of a pipe can read each before sending more.
 */
#include <cmath>
#include <cstddef>
#include <istream>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands.h"
#include "note_answer.h"
#include "note_naming.h"
#include "number_formatting.h"
#include "number_parsing.h"
#include "pitch_arguments.h"
#include "quoted_text.h"
#include "utf_conversion.h"

namespace halvex::tool {
namespace {

// Longer lines are skipped unread, so that endless input without a line
// break cannot exhaust memory.
constexpr std::size_t kLongestLine = 4096;

struct NoteOptions {
  // Kept as typed, so that RunNote can recognise "-", AnswerText can quote a bad one and JSON can
  // echo the input.
  std::vector<std::string> frequencies;
  std::string a4 = "440";
  NamingOptions naming;
  bool json = false;
};

std::string FormatCents(double cents) {
  // The sign comes from the rounded value, so -0.4 shows as "+0"; -31.8 becomes "-32", with the
  // minus from to_string.
  const long rounded = std::lround(cents);
  return (rounded < 0 ? "" : "+") + std::to_string(rounded);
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
      break;
  }
  return "";
}

// Holds references to everything but the factor, so the options, naming, console and outcome must
// outlive it.
class NoteAnswerer {
 public:
  NoteAnswerer(const NoteOptions& options, const InstalledNaming& naming,
               double factor, Console& console, Outcome& outcome)
      : options_(options),
        naming_(naming),
        factor_(factor),
        console_(console),
        outcome_(outcome) {}

  void AnswerText(std::string_view text, const std::string& where) {
    const std::optional<float> frequency = ParseFloat(text);
    if (!frequency) {
      console_.err << "halvex note: " << where << Quoted(text)
                   << " is not a number (expected a frequency in hertz)\n";
      outcome_.MarkBadUsage();
      return;
    }
    Print(text, AnswerNote(*frequency, factor_));
  }

 private:
  void Print(std::string_view input, const NoteAnswer& answer) {
    const bool inside = answer.range == NoteRange::kInside;
    // Computed for every answer but shown only inside the range; outside it, JSON gives null for
    // the name, the MIDI number and the cents.
    const MidiNumber midi = MidiOf({answer.note, answer.octave});
    const std::string name = inside ? naming_.Name(midi) : "";
    if (options_.json) {
      // dump() throws on a string that is not UTF-8, and the input can hold any bytes, hence
      // ValidUtf8.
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
      if (!inside) object["reason"] = RangeText(answer.range);
      console_.out << object.dump() << '\n';
    } else {
      console_.out << PlainText(answer.frequency) << " Hz  ";
      if (inside) {
        console_.out << name << "  " << FormatCents(answer.cents)
                     << " cents  MIDI " << midi;
      } else {
        console_.out << RangeText(answer.range);
      }
      console_.out << '\n';
    }
    console_.out.flush();
  }

  const NoteOptions& options_;
  const InstalledNaming& naming_;
  double factor_;
  Console& console_;
  Outcome& outcome_;
};

// ParseFloat takes no surrounding blanks; dropping '\r' lets lines that end in CR LF be read too.
// The result points into `line`.
std::string_view Trimmed(std::string_view line) {
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = line.find_last_not_of(" \t\r");
  return line.substr(first, last - first + 1);
}

enum class LineRead { kLine, kTooLong, kEnd };

// A read error throws, through the stream's exceptions().
LineRead ReadLine(std::istream& in, std::string& line) {
  // One byte more than the limit, for the terminator getline writes: a line of exactly 4096 bytes
  // still fits, one of 4097 fails.
  char buffer[kLongestLine + 1];
  in.getline(buffer, sizeof buffer);
  const auto count = static_cast<std::size_t>(in.gcount());
  if (in.fail()) {
    // Nothing extracted means the input has ended. An empty line does not come here, since its
    // line break counts as one byte.
    if (count == 0) return LineRead::kEnd;
    // ignore() extracts nothing while the fail bit is set, so clear() must come first. The rest of
    // the long line is then dropped up to its break, and the next read starts on a new line.
    in.clear();
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    return LineRead::kTooLong;
  }
  // gcount counts the line break too, unless the input ended first.
  line.assign(buffer, in.eof() ? count : count - 1);
  return LineRead::kLine;
}

void AnswerInput(NoteAnswerer& answerer, Console& console, Outcome& outcome) {
  std::string line;
  // Blank and overlong lines are counted too, so the number in a message is the line's place in
  // the input.
  for (long number = 1;; ++number) {
    const std::string where = "line " + std::to_string(number) + ": ";
    switch (ReadLine(console.in, line)) {
      case LineRead::kEnd:
        return;
      case LineRead::kTooLong:
        console.err << "halvex note: " << where << "longer than "
                    << kLongestLine << " bytes, skipped\n";
        outcome.MarkBadUsage();
        break;
      case LineRead::kLine:
        if (const std::string_view text = Trimmed(line); !text.empty()) {
          answerer.AnswerText(text, where);
        }
        break;
    }
  }
}

void RunNote(const NoteOptions& options, Console& console, Outcome& outcome) {
  const std::optional<double> a4 = ReadReferencePitch(
      options.a4, "note", ReferenceUse::kScalesFrequencies, console, outcome);
  if (!a4) return;
  // The factor is taken without a check, so ReadReferencePitch must let through only pitches that
  // have one.
  const double factor = *TuningFactor(*a4);
  const InstalledNaming naming(options.naming, "note", console, outcome);
  if (!naming.installed()) return;
  NoteAnswerer answerer(options, naming, factor, console, outcome);
  // "-" stands for standard input only when it is the sole argument; in "440 -" it is refused as a
  // number.
  const bool fromInput =
      (options.frequencies.size() == 1 && options.frequencies[0] == "-") ||
      (options.frequencies.empty() && !console.inputIsTerminal);
  if (fromInput) {
    AnswerInput(answerer, console, outcome);
    return;
  }
  if (options.frequencies.empty()) {
    console.err << "halvex note: give at least one frequency in hertz, or '-' "
                   "to read them from standard input\n";
    outcome.MarkBadUsage();
    return;
  }
  for (const std::string& text : options.frequencies) {
    answerer.AnswerText(text, "");
  }
}

}  // namespace

void AddNoteCommand(CLI::App& app, Console& console, Outcome& outcome) {
  // The callback shares ownership, because parsing fills the options and runs the callback after
  // this function has returned. The console and outcome are held by reference and must live until
  // then.
  auto options = std::make_shared<NoteOptions>();
  CLI::App* command = app.add_subcommand(
      "note",
      "The nearest note to each frequency: its scientific pitch name (A4 = "
      "440 Hz, middle C = C4), the distance in cents and the MIDI note "
      "number (A4 = 69, C4 = 60). With '-', or with no frequency and "
      "standard input not a terminal, reads one frequency a line from "
      "standard input. --json adds the library's own numbers, note (0 = A "
      "... 12) and octave (the index from 27.5 * 2^octave Hz).");
  command->add_option("FREQ", options->frequencies, "Frequencies in hertz")
      ->type_name("HZ");
  AddNamingOptions(*command, options->naming);
  command
      ->add_option("--a4", options->a4,
                   "Reference pitch of A4 in hertz; the library is asked "
                   "with each frequency scaled to A4 = 440 Hz")
      ->type_name("HZ")
      ->capture_default_str();
  command->add_flag("--json", options->json, "One JSON object per answer");
  command->callback(
      [options, &console, &outcome] { RunNote(*options, console, outcome); });
}

}  // namespace halvex::tool
