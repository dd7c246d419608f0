#include <cmath>
#include <cstdio>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include <halvex/utility.h>

#include "commands.h"
#include "note_text.h"
#include "number_parsing.h"
#include "utf_conversion.h"

namespace halvex::tool {
namespace {

constexpr double kStandardA4 = 440.0;
constexpr double kLowestA = 13.75;  // the A that octave -1's notes count from

struct NoteOptions {
  std::vector<std::string> frequencies;
  std::string a4 = "440";
  bool flatsOnly = false;
  bool ascii = false;
  bool json = false;
};

enum class Range { kInside, kBelow, kAbove, kNotAFrequency };

struct Answer {
  double frequency;
  int note;
  int octave;
  Range range;
  double cents;
};

std::string FormatNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string FormatCents(double cents) {
  const long rounded = std::lround(cents);
  return (rounded < 0 ? "" : "+") + std::to_string(rounded);
}

// `frequency` in a tuning whose A4 lies at `a4` hertz.
Answer Analyse(double frequency, double a4) {
  const double scaled = frequency * (kStandardA4 / a4);
  Answer answer{frequency, 0, 0, Range::kInside, 0.0};
  answer.note =
      utility::GetNoteFromFrequency(static_cast<float>(scaled), &answer.octave);
  if (std::isnan(scaled)) {
    answer.range = Range::kNotAFrequency;
    return answer;
  }
  if (answer.octave == 10) {
    answer.range = Range::kAbove;
    return answer;
  }
  const double reference =
      kLowestA * std::exp2(answer.octave + 1 + answer.note / 12.0);
  answer.cents =
      scaled > 0 ? 1200.0 * std::log2(scaled / reference) : -INFINITY;
  // Everything far below the lowest A folds onto it.
  if (answer.cents < -50.0) answer.range = Range::kBelow;
  return answer;
}

const char* RangeText(Range range) {
  switch (range) {
    case Range::kBelow:
      return "below the range of notes";
    case Range::kAbove:
      return "above the range of notes";
    case Range::kNotAFrequency:
      return "not a frequency";
    case Range::kInside:
      break;
  }
  return "";
}

class NoteAnswerer {
 public:
  NoteAnswerer(const NoteOptions& options, double a4, Console& console,
               Outcome& outcome)
      : options_(options), a4_(a4), console_(console), outcome_(outcome) {}

  void AnswerText(std::string_view text, const std::string& where) {
    const std::optional<double> frequency = ParseReal(text);
    if (!frequency) {
      console_.err << "halvex note: " << where << "'" << ValidUtf8(text)
                   << "' is not a number (expected a frequency in hertz)\n";
      outcome_.BadUsage();
      return;
    }
    Print(std::string(text), Analyse(*frequency, a4_));
  }

 private:
  void Print(const std::string& input, const Answer& answer) {
    const std::string name = NoteName(answer.note, answer.octave,
                                      options_.flatsOnly, options_.ascii);
    if (options_.json) {
      nlohmann::json object = {
          {"input", input},      {"frequency", answer.frequency},
          {"note", answer.note}, {"octave", answer.octave},
          {"name", name},        {"inRange", answer.range == Range::kInside}};
      object["cents"] = answer.range == Range::kInside
                            ? nlohmann::json(answer.cents)
                            : nlohmann::json(nullptr);
      console_.out << object.dump() << '\n';
    } else {
      console_.out << FormatNumber(answer.frequency) << " Hz  ";
      if (answer.range == Range::kInside) {
        console_.out << name << "  " << FormatCents(answer.cents) << " cents";
      } else {
        console_.out << RangeText(answer.range);
      }
      console_.out << "  (note " << answer.note << ", octave " << answer.octave
                   << ")\n";
    }
    console_.out.flush();
  }

  const NoteOptions& options_;
  double a4_;
  Console& console_;
  Outcome& outcome_;
};

std::string_view Trimmed(std::string_view line) {
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = line.find_last_not_of(" \t\r");
  return line.substr(first, last - first + 1);
}

void RunNote(const NoteOptions& options, Console& console, Outcome& outcome) {
  const std::optional<double> a4 = ParseReal(options.a4);
  if (!a4 || !std::isfinite(*a4) || *a4 <= 0) {
    console.err << "halvex note: --a4 '" << ValidUtf8(options.a4)
                << "' is not a positive frequency in hertz\n";
    outcome.BadUsage();
    return;
  }
  NoteAnswerer answerer(options, *a4, console, outcome);
  const bool fromInput =
      (options.frequencies.size() == 1 && options.frequencies[0] == "-") ||
      (options.frequencies.empty() && !console.inputIsTerminal);
  if (fromInput) {
    std::string line;
    for (int number = 1; std::getline(console.in, line); ++number) {
      const std::string_view text = Trimmed(line);
      if (!text.empty()) {
        answerer.AnswerText(text, "line " + std::to_string(number) + ": ");
      }
    }
    return;
  }
  if (options.frequencies.empty()) {
    console.err << "halvex note: give at least one frequency in hertz, or '-' "
                   "to read them from standard input\n";
    outcome.BadUsage();
    return;
  }
  for (const std::string& text : options.frequencies) {
    answerer.AnswerText(text, "");
  }
}

}  // namespace

void AddNoteCommand(CLI::App& app, Console& console, Outcome& outcome) {
  auto options = std::make_shared<NoteOptions>();
  CLI::App* command = app.add_subcommand(
      "note",
      "The nearest note to each frequency, with its distance in cents. With "
      "'-', or with no frequency and standard input not a terminal, reads one "
      "frequency a line from standard input.");
  command->add_option("FREQ", options->frequencies, "Frequencies in hertz")
      ->type_name("HZ");
  command->add_flag("--flats", options->flatsOnly,
                    "Name black keys by their flat alone");
  command->add_flag("--ascii", options->ascii, "Show '#' for the sharp sign");
  command->add_option("--a4", options->a4, "Reference pitch of A4 in hertz")
      ->type_name("HZ")
      ->capture_default_str();
  command->add_flag("--json", options->json, "One JSON object per answer");
  command->callback(
      [options, &console, &outcome] { RunNote(*options, console, outcome); });
}

}  // namespace halvex::tool
