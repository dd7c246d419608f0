#include <array>
#include <charconv>
#include <cstddef>
#include <iterator>
#include <limits>

#include <halvex/utility.h>

#include "platform/core_services.h"
#include "platform/system_version.h"

namespace halvex::utility {
namespace {

using platform::AsciiToUTF16;
using platform::Localizer;

constexpr unsigned short kNumberSign = '#';
constexpr unsigned short kFlat = 'b';
constexpr char kSeparator[] = "/";

enum Letter : std::size_t { kA, kB, kC, kD, kE, kF, kG, kLetterCount };

constexpr std::array<const char*, kLetterCount> kLetterKeys = {
    "$$$/halvex/MusicalNotes/A=A", "$$$/halvex/MusicalNotes/B=B",
    "$$$/halvex/MusicalNotes/C=C", "$$$/halvex/MusicalNotes/D=D",
    "$$$/halvex/MusicalNotes/E=E", "$$$/halvex/MusicalNotes/F=F",
    "$$$/halvex/MusicalNotes/G=G",
};

// A black key is named after the letter below it with a sharp and after the
// letter above it with a flat.
struct NoteSpelling {
  Letter letter;
  bool blackKey;
};

constexpr std::array<NoteSpelling, 13> kSpellings = {{
    {kA, false},
    {kA, true},
    {kB, false},
    {kC, false},
    {kC, true},
    {kD, false},
    {kD, true},
    {kE, false},
    {kF, false},
    {kF, true},
    {kG, false},
    {kG, true},
    {kA, false},
}};

Letter LetterAbove(Letter letter) {
  return static_cast<Letter>((letter + 1) % kLetterCount);
}

U16String LookUpLetter(Localizer& localizer, Letter letter) {
  return localizer.LookupString(kLetterKeys[letter]);
}

U16String BuildNoteText(Localizer& localizer, NoteSpelling spelling,
                        bool flatsOnly, unsigned short sharp) {
  if (!spelling.blackKey) return LookUpLetter(localizer, spelling.letter);
  const Letter flatLetter = LetterAbove(spelling.letter);
  if (flatsOnly) {
    U16String text = LookUpLetter(localizer, flatLetter);
    text.push_back(kFlat);
    return text;
  }
  U16String text = LookUpLetter(localizer, spelling.letter);
  text.push_back(sharp);
  text.append(AsciiToUTF16(kSeparator, std::size(kSeparator) - 1));
  text.append(LookUpLetter(localizer, flatLetter));
  text.push_back(kFlat);
  return text;
}

// The octave index changes at A, the shown number at C. The sum is taken in
// 64 bits so that the largest index shows 2147483648 instead of overflowing.
void AppendOctaveNumber(U16String& text, int note, int octave) {
  const long long shown = note >= 3 ? octave + 1LL : octave;
  char digits[std::numeric_limits<long long>::digits10 + 2];
  const char* const end =
      std::to_chars(std::begin(digits), std::end(digits), shown).ptr;
  text.append(AsciiToUTF16(digits, static_cast<std::size_t>(end - digits)));
}

}  // namespace

void GetNoteString(U16String& text, int note, int octave, bool flatsOnly) {
  Localizer& localizer = Localizer::Get();
  const unsigned short sharp =
      SupportsSharpSymbol() ? kMusicSharpSign : kNumberSign;
  if (static_cast<unsigned>(note) < kSpellings.size()) {
    // Built aside and moved in, so that a failure leaves `text` as it was.
    text = BuildNoteText(localizer, kSpellings[static_cast<unsigned>(note)],
                         flatsOnly, sharp);
  }
  if (octave >= 0) AppendOctaveNumber(text, note, octave);
}

bool SupportsSharpSymbol() { return platform::IsWindowsVistaOrLater(); }

bool SupportsFlatSymbol() { return false; }

}  // namespace halvex::utility
