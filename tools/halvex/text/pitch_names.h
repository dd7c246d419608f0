#ifndef HALVEX_TOOLS_HALVEX_TEXT_PITCH_NAMES_H_
#define HALVEX_TOOLS_HALVEX_TEXT_PITCH_NAMES_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace halvex::tool {

// A pitch as people number it: the MIDI note number, A4 = 69, middle C =
// C4 = 60, C0 = 12, one more a semitone.
using MidiNumber = std::int64_t;

inline constexpr MidiNumber kLowestNamedPitch = 12;  // C0

// The library's numbering: note 0 = A ... 11 = G sharp, 12 = the A that
// begins the next octave, in octave index k counted from 27.5 * 2^k Hz.
struct LibraryNote {
  int note;
  int octave;
};

MidiNumber MidiOf(LibraryNote note);
// The library's note 0 to 11 in its octave. `midi` must lie within the
// octave indexes an int holds.
LibraryNote LibraryNoteOf(MidiNumber midi);

// The scientific pitch name: the (localised) letters that GetNoteString
// gives, then the octave number counted from C, for every pitch, also below
// A0 ("A0", "C0", "A-1"). With `ascii`, "#" stands for U+266F.
std::string ScientificName(MidiNumber midi, bool flatsOnly, bool ascii);

enum class NameReading { kValid, kNotAName, kBelowC0, kOutOfRange };

struct ReadName {
  NameReading reading;
  MidiNumber midi;  // 0 unless `reading` is kValid
};

// A note name in scientific pitch notation: a letter A to G in either case,
// an optional sharp ("#" or U+266F) or flat ("b" or U+266D), and the octave
// number in decimal digits: "A4", "A#4", "Bb4", "A♯4", "c0". Only names from
// C0 up are read; "Cb0" and "A-1" are below C0.
ReadName ReadNoteName(std::string_view text);

// The names of the seven letters, A to G, in the language that names the
// notes: {"La", "Si", "Do", "Ré", "Mi", "Fa", "Sol"}.
using LetterNames = std::array<std::string, 7>;

// The same, also with `letters` in place of A to G when `text` is no
// scientific name: "Ré4", "Sib3", "sol#2". Each letter is compared with
// ASCII letters in either case, the longest that begins `text` first.
ReadName ReadNoteName(std::string_view text, const LetterNames& letters);

// The frequency of `midi` in equal temperament with A4 at `a4` hertz.
double FrequencyOf(MidiNumber midi, double a4);

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_TEXT_PITCH_NAMES_H_
