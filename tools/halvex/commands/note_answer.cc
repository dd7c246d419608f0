/*
 * Scales a frequency to the library's tuning, asks the library for the note, then works out the
 * distance in cents and whether the note range covers it.
 */
#include "commands/note_answer.h"

#include <cmath>
#include <limits>

#include <halvex/utility.h>

namespace halvex::tool {
namespace {

constexpr double kLibraryA4 = 440.0;
constexpr int kLowestOctave = -1;
constexpr double kLowestA = 13.75;  // the A that octave -1's notes count from

// Converting a double beyond the float range is undefined; every such value
// lies above the range of notes, as infinity does.
float ToFloat(double value) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Infinity and NaN skip this branch, since the cast keeps them as they are.
  if (std::isfinite(value) && std::fabs(value) > kLargest) {
    return std::signbit(value) ? -kInfinity : kInfinity;
  }
  return static_cast<float>(value);
}

}  // namespace

std::optional<double> TuningFactor(double a4) {
  if (!std::isfinite(a4) || a4 <= 0) return std::nullopt;
  // For A4 at 432 Hz this is 440 / 432, about 1.0185, so 432 Hz is asked as 440.
  const double factor = kLibraryA4 / a4;
  if (!std::isfinite(factor)) return std::nullopt;
  return factor;
}

NoteAnswer AnswerNote(float frequency, double factor) {
  NoteAnswer answer{frequency, ToFloat(frequency * factor), 0,
                    0,         NoteRange::kInside,          0.0};
  answer.note = utility::GetNoteFromFrequency(answer.asked, &answer.octave);
  // Must come first, as NaN fails every comparison below.
  if (std::isnan(answer.asked)) {
    answer.range = NoteRange::kNotAFrequency;
    return answer;
  }
  if (answer.octave == utility::kAboveRangeOctave) {
    answer.range = NoteRange::kAbove;
    return answer;
  }
  // Octave 4, note 0 gives 13.75 * 2^5 = 440; octave 3, note 12 gives the same.
  const double pitch =
      kLowestA * std::exp2(answer.octave - kLowestOctave + answer.note / 12.0);
  // The logarithm needs a positive ratio; zero and negative input count as infinitely low.
  answer.cents = answer.asked > 0 ? 1200.0 * std::log2(answer.asked / pitch)
                                  : -std::numeric_limits<double>::infinity();
  const bool lowestNote = answer.octave == kLowestOctave && answer.note == 0;
  if (lowestNote && answer.cents < -50.0) answer.range = NoteRange::kBelow;
  return answer;
}

}  // namespace halvex::tool
