// Installs fuzzed translations of the note letters, then names every note at
// a set of octaves, on a system with the sharp sign or without, and checks
// each name against the note table: which letters a note uses, with which
// signs, and the octave number.
//
// Input: one byte of flags, four bytes of an extra octave, then the rest.
// Flag 1: the rest is a whole translation text; otherwise its lines are the
// texts of the letters A to G in turn. Flag 2: a system without the sharp
// sign.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <halvex/utility.h>
#include <pellmar/config/localizer.h>
#include <pellmar/standin/translations.h>
#include <windows_version_standin/version_api.h>

namespace {

namespace hu = halvex::utility;
using hu::U16String;

void Require(bool passed, const char* what) {
  if (passed) return;
  std::fprintf(stderr, "check failed: %s\n", what);
  std::abort();
}

constexpr char kLetters[] = "ABCDEFG";

struct Spelling {
  int letter;  // index into kLetters
  bool blackKey;
};

// Note 0 is A; a black key is the letter below with a sharp, or the letter
// above with a flat.
constexpr Spelling kNotes[13] = {
    {0, false}, {0, true}, {1, false}, {2, false}, {2, true},
    {3, false}, {3, true}, {4, false}, {5, false}, {5, true},
    {6, false}, {6, true}, {0, false},
};

std::string LetterKey(int letter) {
  return std::string("$$$/halvex/MusicalNotes/") + kLetters[letter] + "=" +
         kLetters[letter];
}

U16String Ascii(std::string_view text) {
  return pellmar::utility::AsciiToUTF16(text.data(), text.size());
}

U16String Expected(const U16String (&letters)[7], const U16String& before,
                   int note, int octave, bool flatsOnly, unsigned short sharp) {
  U16String text = before;
  if (note >= 0 && note <= 12) {
    const Spelling spelling = kNotes[note];
    const U16String& flatLetter = letters[(spelling.letter + 1) % 7];
    if (!spelling.blackKey) {
      text = letters[spelling.letter];
    } else if (flatsOnly) {
      text = flatLetter + Ascii("b");
    } else {
      text = letters[spelling.letter];
      text.push_back(sharp);
      text += Ascii("/") + flatLetter + Ascii("b");
    }
  }
  if (octave >= 0) {
    const long long shown = note >= 3 ? octave + 1LL : octave;
    text += Ascii(std::to_string(shown));
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 5) return 0;
  const std::uint8_t flags = data[0];
  std::int32_t extraOctave = 0;
  std::memcpy(&extraOctave, data + 1, sizeof extraOctave);
  const std::string_view rest(reinterpret_cast<const char*>(data + 5),
                              size - 5);

  std::string translations;
  if (flags & 1) {
    translations = rest;
  } else {
    std::size_t start = 0;
    for (int letter = 0; letter < 7 && start <= rest.size(); ++letter) {
      std::size_t end = rest.find('\n', start);
      if (end == std::string_view::npos) end = rest.size();
      translations += "$$$/halvex/MusicalNotes/";
      translations += kLetters[letter];
      translations += "=";
      translations += rest.substr(start, end - start);
      translations += "\n";
      start = end + 1;
    }
  }
  auto& localizer = pellmar::config::Localizer::Get();
  pellmar::standin::ClearTranslations();
  pellmar::standin::InstallTranslations(translations.data(),
                                        translations.size());

  const bool oldSystem = (flags & 2) != 0;
  windows_version_standin::SetReportedWindowsVersion(oldSystem ? 5 : 10,
                                                     oldSystem ? 1 : 0);
  const unsigned short sharp = oldSystem ? '#' : 0x266F;
  Require(hu::SupportsSharpSymbol() == !oldSystem,
          "the sharp sign from Windows 6.0 on");

  U16String letters[7];
  for (int letter = 0; letter < 7; ++letter) {
    letters[letter] = localizer.LookupString(LetterKey(letter).c_str());
  }

  const U16String before = Ascii("Text before");
  // Below zero, zero, where the number first changes at C, and the end of
  // int, where the shown number leaves int's range.
  const int octaves[] = {INT_MIN, -1, 0, 2, INT_MAX, extraOctave};
  for (int note = -1; note <= 13; ++note) {
    for (const int octave : octaves) {
      for (const bool flatsOnly : {false, true}) {
        U16String text = before;
        hu::GetNoteString(text, note, octave, flatsOnly);
        Require(
            text == Expected(letters, before, note, octave, flatsOnly, sharp),
            "the name follows the note table");
      }
    }
  }
  pellmar::standin::ClearTranslations();
  windows_version_standin::SetReportedWindowsVersion(10, 0);
  return 0;
}
