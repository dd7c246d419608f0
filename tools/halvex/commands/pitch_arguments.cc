/*
 * Turns the text of note names and of --a4 into numbers, or into a message on the error stream and
 * a bad-usage mark. Both readers return an empty optional once they have reported the fault, so a
 * caller only has to stop or go on to its next input. Note names are read through the
 * InstalledNaming passed in, which must therefore be built first.
 */
#include "commands/pitch_arguments.h"

#include <cmath>
#include <limits>
#include <ostream>

#include "commands/note_answer.h"
#include "text/number_parsing.h"
#include "text/quoted_text.h"

namespace halvex::tool {
namespace {

// Why `a4`, positive and finite, cannot serve `use`; nothing when it can.
const char* ReferenceFault(double a4, ReferenceUse use) {
  if (use == ReferenceUse::kScalesFrequencies) {
    return TuningFactor(a4) ? nullptr
                            : "is too low: scaling frequencies to it overflows";
  }
  // The lowest answer decides: below the smallest normal float every answer
  // loses digits, then becomes 0 Hz; above the largest, each is infinite.
  const double lowest = FrequencyOf(kLowestNamedPitch, a4);
  // C0 lies 57 semitones below A4, so its frequency is a4 / 26.9 and an a4 above roughly 9.2e39
  // ends here. The comparison is made in double and comes first because converting a double beyond
  // the float range is undefined, and the next test converts.
  if (lowest > std::numeric_limits<float>::max()) {
    return "is too high: the frequency of C0, the lowest note, overflows a "
           "float";
  }
  // Converts before comparing, so that the rounded float a command would print is what gets
  // judged. The limit for a4 is near 3.2e-37.
  if (static_cast<float>(lowest) < std::numeric_limits<float>::min()) {
    return "is too low: the frequency of C0, the lowest note, underflows a "
           "float";
  }
  return nullptr;
}

}  // namespace

std::optional<MidiNumber> ReadPitchName(std::string_view text,
                                        const std::string& where,
                                        const InstalledNaming& naming,
                                        const std::string& command,
                                        Console& console, Outcome& outcome) {
  const ReadName read = naming.Read(text);
  const std::string prefix = "halvex " + command + ": " + where;
  switch (read.reading) {
    case NameReading::kValid:
      return read.midi;
    case NameReading::kBelowC0:
      console.err << prefix << Quoted(text)
                  << " is below C0, the lowest note name taken\n";
      break;
    case NameReading::kOutOfRange:
      console.err << prefix << "the octave of " << Quoted(text)
                  << " is out of range (0 to 2147483647)\n";
      break;
    case NameReading::kNotAName:
      console.err << prefix << Quoted(text)
                  << " is not a note name (a letter A to G, then # or b if "
                     "wanted, then the octave number: A4, C#5, Bb3)\n";
      break;
  }
  // Reached by each refused reading; a valid one has already returned.
  outcome.MarkBadUsage();
  return std::nullopt;
}

std::optional<double> ReadReferencePitch(const std::string& text,
                                         const std::string& command,
                                         ReferenceUse use, Console& console,
                                         Outcome& outcome) {
  const std::optional<double> a4 = ParseDouble(text);
  // The order matters: the optional is tested before it is read, and ReferenceFault below is
  // called only with a finite value above zero. NaN, infinities, 0 and negative numbers all stop
  // here.
  const bool positive = a4 && std::isfinite(*a4) && *a4 > 0;
  const char* fault = positive ? ReferenceFault(*a4, use)
                               : "is not a positive frequency in hertz";
  if (fault == nullptr) return a4;
  console.err << "halvex " << command << ": --a4 " << Quoted(text) << " "
              << fault << '\n';
  outcome.MarkBadUsage();
  return std::nullopt;
}

}  // namespace halvex::tool
