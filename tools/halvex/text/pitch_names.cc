/*
 * Converts between MIDI numbers, the library's note and octave pairs, written names and
 * frequencies, with the 64-bit MidiNumber as the common form. The library's octaves begin at A and
 * the written ones at C, so each numbering makes its own floor division by 12. Both ReadNoteName
 * functions deal with the letter and leave the accidental, octave and range checks to
 * ReadAfterLetter.
 */
#include "text/pitch_names.h"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <limits>

#include "text/note_text.h"
#include "text/number_parsing.h"

namespace halvex::tool {
namespace {

constexpr MidiNumber kMidiOfA0 = 21;  // the library's note 0 of octave 0
constexpr MidiNumber kMidiOfA4 = 69;
constexpr int kSemitones = 12;

constexpr std::string_view kSharpSign = "\xE2\x99\xAF";  // U+266F
constexpr std::string_view kFlatSign = "\xE2\x99\xAD";   // U+266D

// Division in C++ truncates towards zero, which would misplace pitches below the starting note.
// MIDI 20 is -1 from A0 and must give octave -1, note 11, not octave 0, note -1. `by` must be
// positive.
MidiNumber FloorDivide(MidiNumber value, MidiNumber by) {
  const MidiNumber quotient = value / by;
  return value % by < 0 ? quotient - 1 : quotient;
}

// Semitones above C of each letter, A to G.
constexpr int kLetterSemitones[] = {9, 11, 0, 2, 4, 5, 7};

// Removes at most one accidental from the front of `text` and returns its semitones; in "A##4" the
// second '#' stays and fails the digit test.
int ReadAccidental(std::string_view& text) {
  if (text.substr(0, kSharpSign.size()) == kSharpSign) {
    text.remove_prefix(kSharpSign.size());
    return 1;
  }
  if (text.substr(0, kFlatSign.size()) == kFlatSign) {
    text.remove_prefix(kFlatSign.size());
    return -1;
  }
  if (!text.empty() && (text[0] == '#' || text[0] == 'b')) {
    const int accidental = text[0] == '#' ? 1 : -1;
    text.remove_prefix(1);
    return accidental;
  }
  return 0;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// toupper is undefined for a negative char, which a UTF-8 byte above 0x7F can be.
char Upper(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool StartsWithLetter(std::string_view text, std::string_view letter) {
  if (letter.empty() || text.size() < letter.size()) return false;
  for (std::size_t i = 0; i < letter.size(); ++i) {
    if (Upper(text[i]) != Upper(letter[i])) return false;
  }
  return true;
}

// What follows the letter: the accidental, then the octave number.
ReadName ReadAfterLetter(int letterSemitones, std::string_view text) {
  const int accidental = ReadAccidental(text);
  if (!text.empty() && text[0] == '-' && AllDigits(text.substr(1))) {
    return {NameReading::kBelowC0, 0};
  }
  if (!AllDigits(text)) return {NameReading::kNotAName, 0};
  const ParsedInteger octave = ParseInteger(text);
  // The text is all digits here, so the only failure left is a number beyond int.
  if (octave.kind != WholeNumber::kValid) {
    return {NameReading::kOutOfRange, 0};
  }
  // 1LL widens the sum, since 2147483647 + 1 overflows an int. "A4" gives 12 * 5 + 9 = 69, and
  // "B#3" gives 12 * 4 + 11 + 1 = 60, the same as "C4".
  const MidiNumber midi = MidiNumber{kSemitones} * (octave.value + 1LL) +
                          letterSemitones + accidental;
  if (midi < kLowestNamedPitch) return {NameReading::kBelowC0, 0};
  // B#2147483647 would be C2147483648, whose octave number is beyond.
  if (FloorDivide(midi, kSemitones) - 1 > std::numeric_limits<int>::max()) {
    return {NameReading::kOutOfRange, 0};
  }
  return {NameReading::kValid, midi};
}

}  // namespace

MidiNumber MidiOf(LibraryNote note) {
  return kMidiOfA0 + MidiNumber{kSemitones} * note.octave + note.note;
}

LibraryNote LibraryNoteOf(MidiNumber midi) {
  const MidiNumber octave = FloorDivide(midi - kMidiOfA0, kSemitones);
  return {static_cast<int>(midi - kMidiOfA0 - kSemitones * octave),
          static_cast<int>(octave)};
}

std::string ScientificName(MidiNumber midi, bool flatsOnly, bool ascii) {
  // A negative octave index makes GetNoteString give the letters alone.
  const int letters = LibraryNoteOf(midi).note;
  // Not the library's octave: MIDI 60 lies in its octave 3, as note 3, but is named C4.
  const MidiNumber octave = FloorDivide(midi, kSemitones) - 1;
  return NoteName(letters, -1, flatsOnly, ascii) + std::to_string(octave);
}

ReadName ReadNoteName(std::string_view text) {
  if (text.empty()) return {NameReading::kNotAName, 0};
  const char letter = Upper(text[0]);
  if (letter < 'A' || letter > 'G') return {NameReading::kNotAName, 0};
  return ReadAfterLetter(kLetterSemitones[letter - 'A'], text.substr(1));
}

ReadName ReadNoteName(std::string_view text, const LetterNames& letters) {
  const ReadName scientific = ReadNoteName(text);
  // "Do4" fails here because "o4" follows the D, and goes on to the given letters. A name refused
  // for its octave, such as "A-1", keeps that answer.
  if (scientific.reading != NameReading::kNotAName) return scientific;
  std::size_t longest = 0;
  std::size_t found = letters.size();
  for (std::size_t i = 0; i < letters.size(); ++i) {
    if (letters[i].size() > longest && StartsWithLetter(text, letters[i])) {
      longest = letters[i].size();
      found = i;
    }
  }
  if (found == letters.size()) return scientific;
  return ReadAfterLetter(kLetterSemitones[found], text.substr(longest));
}

double FrequencyOf(MidiNumber midi, double a4) {
  // The cast keeps the division from truncating: MIDI 60 is 9 semitones below A4, so 440 *
  // 2^(-9/12) gives about 261.63.
  return a4 * std::exp2(static_cast<double>(midi - kMidiOfA4) / kSemitones);
}

}  // namespace halvex::tool
