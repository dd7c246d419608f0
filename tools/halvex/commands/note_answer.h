#ifndef HALVEX_TOOLS_HALVEX_COMMANDS_NOTE_ANSWER_H_
#define HALVEX_TOOLS_HALVEX_COMMANDS_NOTE_ANSWER_H_

#include <optional>

namespace halvex::tool {

enum class NoteRange { kInside, kBelow, kAbove, kNotAFrequency };

struct NoteAnswer {
  float frequency;  // as given
  float asked;      // what GetNoteFromFrequency was asked
  int note;
  int octave;
  NoteRange range;
  double cents;  // from the note, when inside the range
};

// The factor that takes a frequency tuned to A4 at `a4` hertz to the
// library's tuning, A4 at 440 Hz; nothing when `a4` is not positive and
// finite or the factor overflows (a4 under about 2.4e-306).
std::optional<double> TuningFactor(double a4);

// The library's answer for `frequency` times `factor`, with the distance in
// cents from the note it names. Only a frequency under the lower edge of the
// lowest note (note 0 of octave -1) is below the range, which folds onto
// that note; elsewhere the cents are those of the library's note, even when
// float rounding at a boundary puts them a hair beyond 50.
NoteAnswer AnswerNote(float frequency, double factor);

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_COMMANDS_NOTE_ANSWER_H_
