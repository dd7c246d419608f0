/*
 * Tests how GetNoteString turns a note and an octave into text, and how the sharp sign is chosen.
 * The name is built from letters looked up by translation key and replaces the caller's text; the
 * octave number is then appended. Expected texts are written with "#" and pass through WithSharp,
 * so one table serves both signs. Translations, allocation failures and the reported Windows
 * version are set for the whole process, so tests have to put them back when they finish.
 */
#include <climits>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include <halvex/utility.h>
#include <pellmar/config/localizer.h>
#include <pellmar/controls.h>
#include <pellmar/standin/translations.h>

#if !defined(_WIN32)
#include <windows_version_standin/version_api.h>
#endif

namespace {

using halvex::utility::GetNoteFromFrequency;
using halvex::utility::GetNoteString;
using halvex::utility::SupportsFlatSymbol;
using halvex::utility::SupportsSharpSymbol;
using halvex::utility::U16String;

// A single UTF-16 unit, which lets WithSharp swap it in without changing the length.
constexpr char16_t kMusicSharpSign = u'\u266F';

// The function works on halvex's U16String while the expected texts are std::u16string; Text and
// Plain carry them across by copying.
U16String Text(std::u16string_view text) {
  return U16String(text.begin(), text.end());
}

std::u16string Plain(const U16String& text) {
  return std::u16string(text.begin(), text.end());
}

std::u16string Widen(const std::string& ascii) {
  // Widens each char by itself, which is right for ASCII only; it is used for digits.
  return std::u16string(ascii.begin(), ascii.end());
}

// Expected texts write the sharp as "#"; this puts in the sign in use.
std::u16string WithSharp(std::u16string text, char16_t sharp) {
  // Every "#" is exchanged, so an expected text cannot ask for a plain one while the sharp sign is
  // in use.
  for (char16_t& unit : text) {
    if (unit == u'#') unit = sharp;
  }
  return text;
}

// Takes the answer from the library itself, so it cannot tell whether the sign is the right one
// for the system.
char16_t CurrentSharp() {
  return SupportsSharpSymbol() ? kMusicSharpSign : u'#';
}

// The default text is not empty, so that any remainder of it left in front of the name would show.
std::u16string NoteString(int note, int octave, bool flatsOnly,
                          std::u16string_view before = u"Text before") {
  U16String text = Text(before);
  GetNoteString(text, note, octave, flatsOnly);
  return Plain(text);
}

// Runs `check` with each sharp sign: on Windows only with the one that the
// running system gives.
template <class Check>
void ForEachSharpSign(Check check) {
#if defined(_WIN32)
  check(CurrentSharp());
#else
  // The two versions on either side of the change: 5.1 still gets "#", 6.0 gets the sign.
  const struct {
    windows_version_standin::DWORD major;
    windows_version_standin::DWORD minor;
    char16_t sharp;
  } systems[] = {{5, 1, u'#'}, {6, 0, kMusicSharpSign}};
  for (const auto& system : systems) {
    SCOPED_TRACE(testing::Message()
                 << "Windows " << system.major << "." << system.minor);
    windows_version_standin::SetReportedWindowsVersion(system.major,
                                                       system.minor);
    check(system.sharp);
  }
  // Back to 10.0, as the version stays set for later tests, some of which count on the sharp sign.
  windows_version_standin::SetReportedWindowsVersion(10, 0);
#endif
}

void InstallTranslations(std::string_view lines) {
  // A failed ASSERT leaves only this helper; the calling test goes on with the translations it
  // had.
  ASSERT_TRUE(
      pellmar::standin::InstallTranslations(lines.data(), lines.size()));
}

// The default name of each note, with flatsOnly false and true.
const std::u16string kDefaultNames[13][2] = {
    {u"A", u"A"},      {u"A#/Bb", u"Bb"}, {u"B", u"B"},      {u"C", u"C"},
    {u"C#/Db", u"Db"}, {u"D", u"D"},      {u"D#/Eb", u"Eb"}, {u"E", u"E"},
    {u"F", u"F"},      {u"F#/Gb", u"Gb"}, {u"G", u"G"},      {u"G#/Ab", u"Ab"},
    {u"A", u"A"},
};

class NoteStringTest : public testing::Test {
 protected:
  // Runs after a failed assertion as well, so neither translations nor an allocation still set to
  // fail can reach the next test.
  void TearDown() override {
    pellmar::standin::ClearTranslations();
    pellmar::controls::ResetControls();
  }
};

TEST_F(NoteStringTest, NamesEveryNoteWithEitherSharpSign) {
  ForEachSharpSign([](char16_t sharp) {
    for (int note = 0; note <= 12; ++note) {
      for (const bool flatsOnly : {false, true}) {
        // An octave of -1 adds no number, which leaves the bare name to compare. flatsOnly picks
        // the column: false is 0 and true is 1.
        EXPECT_EQ(NoteString(note, -1, flatsOnly),
                  WithSharp(kDefaultNames[note][flatsOnly], sharp))
            << "note " << note << " flatsOnly " << flatsOnly;
      }
    }
  });
}

TEST_F(NoteStringTest, ReplacesTheTextWithTheNameAndAppendsTheOctaveNumber) {
  // Octaves count from A but the printed numbers change at C, so from note 3 on the number is one
  // higher: note 11 in octave 2 gives G#/Ab3. A negative octave prints nothing, even for note 12
  // in octave -1, where adding one would give 0. The same step applies beyond the names, so note
  // 13 in octave 4 adds 5 and note -1 adds 4.
  const struct {
    int note;
    int octave;
    bool flatsOnly;
    std::u16string_view before;
    std::u16string_view after;
  } cases[] = {
      {0, 4, false, u"anything", u"A4"},
      {0, 4, true, u"anything", u"A4"},
      {1, 4, false, u"anything", u"A#/Bb4"},
      {1, 4, true, u"anything", u"Bb4"},
      {2, 0, false, u"anything", u"B0"},
      {3, 0, false, u"anything", u"C1"},  // the number changes at C
      {11, 2, false, u"anything", u"G#/Ab3"},
      {11, 2, true, u"anything", u"Ab3"},
      {12, 3, false, u"anything", u"A4"},
      {12, -1, false, u"anything", u"A"},
      {4, -1, true, u"anything", u"Db"},
      {10, 9, false, u"", u"G10"},
      {2, INT_MAX, false, u"anything", u"B2147483647"},
      {3, INT_MAX, false, u"anything", u"C2147483648"},  // past int's range
      {12, INT_MAX, true, u"anything", u"A2147483648"},
      {0, INT_MIN, false, u"anything", u"A"},
      // Outside 0 to 12 the text stays, and still gets the number.
      {13, 4, false, u"", u"5"},
      {13, 4, false, u"Xy", u"Xy5"},
      {-1, 4, false, u"Xy", u"Xy4"},
      {13, -1, false, u"Xy", u"Xy"},
      {-1, -1, true, u"Xy", u"Xy"},
      {INT_MIN, 0, false, u"Xy", u"Xy0"},
      {INT_MAX, INT_MAX, false, u"Xy", u"Xy2147483648"},
  };
  ForEachSharpSign([&cases](char16_t sharp) {
    for (const auto& c : cases) {
      EXPECT_EQ(NoteString(c.note, c.octave, c.flatsOnly, c.before),
                WithSharp(std::u16string(c.after), sharp))
          << "note " << c.note << " octave " << c.octave;
    }
  });
}

TEST_F(NoteStringTest, NamesTheNotesOfFrequencies) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Follows the whole way from frequency to text. 428 Hz is note 12 of octave 3 and 440 Hz note 0
  // of octave 4, yet both read A4. 27 Hz is also note 12, but of octave -1, so its A has no
  // number.
  const struct {
    float frequency;
    std::u16string_view text;
  } cases[] = {
      {-5.0f, u"A"},
      {0.0f, u"A"},
      {14.0f, u"A"},
      {14.5f, u"A#/Bb"},
      {20.0f, u"D#/Eb"},
      {27.0f, u"A"},
      {27.5f, u"A0"},
      {30.0f, u"B0"},
      {261.63f, u"C4"},
      {428.0f, u"A4"},
      {440.0f, u"A4"},
      {452.0f, u"A4"},
      {453.0f, u"A#/Bb4"},
      {880.0f, u"A5"},
      {14000.0f, u"A9"},
      {20000.0f, u"D#/Eb10"},
      {28159.0f, u"A10"},
      {28160.0f, u"A10"},
      {kInfinity, u"A10"},
      {-kInfinity, u"A"},
      {std::numeric_limits<float>::quiet_NaN(), u"A10"},
  };
  for (const auto& c : cases) {
    int octave = 0;
    const int note = GetNoteFromFrequency(c.frequency, &octave);
    EXPECT_EQ(NoteString(note, octave, false),
              WithSharp(std::u16string(c.text), CurrentSharp()))
        << c.frequency;
  }
}

TEST_F(NoteStringTest, TranslatedLettersShowInEveryNameThatUsesThem) {
  InstallTranslations(
      "$$$/halvex/MusicalNotes/A=La\n$$$/halvex/MusicalNotes/B=Si\n"
      "$$$/halvex/MusicalNotes/C=Do\n$$$/halvex/MusicalNotes/D=Re\n"
      "$$$/halvex/MusicalNotes/E=Mi\n$$$/halvex/MusicalNotes/F=Fa\n"
      "$$$/halvex/MusicalNotes/G=Sol\n");
  // Only the letters are translated; the sharp, the slash and the "b" stay. Note 11 joins G and A
  // into Sol#/Lab.
  const std::u16string_view names[13][2] = {
      {u"La", u"La"},         {u"La#/Sib", u"Sib"}, {u"Si", u"Si"},
      {u"Do", u"Do"},         {u"Do#/Reb", u"Reb"}, {u"Re", u"Re"},
      {u"Re#/Mib", u"Mib"},   {u"Mi", u"Mi"},       {u"Fa", u"Fa"},
      {u"Fa#/Solb", u"Solb"}, {u"Sol", u"Sol"},     {u"Sol#/Lab", u"Lab"},
      {u"La", u"La"},
  };
  ForEachSharpSign([&names](char16_t sharp) {
    for (int note = 0; note <= 12; ++note) {
      for (const bool flatsOnly : {false, true}) {
        // In octave 3 the notes below C show 3 and those from C on show 4.
        EXPECT_EQ(NoteString(note, 3, flatsOnly),
                  WithSharp(std::u16string(names[note][flatsOnly]), sharp) +
                      (note >= 3 ? u"4" : u"3"))
            << "note " << note << " flatsOnly " << flatsOnly;
      }
    }
  });
}

// Each letter has its own key, and its text is used as it is: empty, long or
// beyond ASCII.
TEST_F(NoteStringTest, EachLetterComesFromItsOwnKeyUnchanged) {
  // Translating B changes note 1 in its flat half alone and leaves note 0 as it was. An empty A is
  // no reason to fall back on the default: note 11 becomes "G#/b" and note 12 an empty text.
  // Translations are given in UTF-8 and arrive as UTF-16, so the bytes C3 A9 become the one unit
  // U+00E9.
  const struct {
    std::string_view translation;
    int note;
    bool flatsOnly;
    std::u16string_view text;
  } cases[] = {
      {"$$$/halvex/MusicalNotes/B=H", 0, false, u"A"},
      {"$$$/halvex/MusicalNotes/B=H", 1, false, u"A#/Hb"},
      {"$$$/halvex/MusicalNotes/B=H", 1, true, u"Hb"},
      {"$$$/halvex/MusicalNotes/B=H", 2, false, u"H"},
      {"$$$/halvex/MusicalNotes/A=", 11, false, u"G#/b"},
      {"$$$/halvex/MusicalNotes/A=", 12, false, u""},
      {"$$$/halvex/MusicalNotes/D=R\xC3\xA9", 6, false, u"R\u00E9#/Eb"},
      {"$$$/halvex/MusicalNotes/G=\xE3\x82\xBD\xE3\x83\xAB", 9, false,
       u"F#/\u30BD\u30EBb"},
      {"$$$/halvex/MusicalNotes/F=A letter of many characters", 9, false,
       u"A letter of many characters#/Gb"},
      {"$$$/halvex/MusicalNotes/F=A letter of many characters", 9, true, u"Gb"},
  };
  for (const auto& c : cases) {
    InstallTranslations(c.translation);
    EXPECT_EQ(NoteString(c.note, -1, c.flatsOnly),
              WithSharp(std::u16string(c.text), CurrentSharp()))
        << c.translation;
    // Cleared within the loop, so that each case meets its own key alone and all other letters
    // have their defaults.
    pellmar::standin::ClearTranslations();
  }
}

TEST_F(NoteStringTest, EveryCallLooksTheLettersUpAgain) {
  // This first call would fill a cache if the letters were kept between calls; the later ones
  // would then still show Db.
  EXPECT_EQ(NoteString(4, -1, true), u"Db");
  InstallTranslations("$$$/halvex/MusicalNotes/D=Re");
  EXPECT_EQ(NoteString(4, -1, true), u"Reb");
  InstallTranslations("$$$/halvex/MusicalNotes/D=R\xC3\xA9");
  EXPECT_EQ(NoteString(4, -1, true), u"R\u00E9b");
  pellmar::standin::ClearTranslations();
  EXPECT_EQ(NoteString(4, -1, true), u"Db");
}

// Long letters put every piece on the heap. Failing each allocation in turn
// must leave either the old text (while the name is built) or the whole name
// without its number (while the number is added), and nothing in between.
TEST_F(NoteStringTest, AFailedAllocationLeavesTheOldTextOrTheBareName) {
  InstallTranslations(
      "$$$/halvex/MusicalNotes/A=Aaaaaaaaaaaaaaaaaaaa\n"
      "$$$/halvex/MusicalNotes/B=Bbbbbbbbbbbbbbbbbbbb\n"
      "$$$/halvex/MusicalNotes/C=Cccccccccccccccccccc\n");
  const std::u16string sharp(1, CurrentSharp());
  // The name and the number are kept apart because a failure while the number is added must leave
  // just the name. With INT_MAX, note 1 shows 2147483647, and note 3 one more.
  const struct {
    int note;
    bool flatsOnly;
    std::u16string name;
    std::u16string number;
  } cases[] = {
      {1, false, u"Aaaaaaaaaaaaaaaaaaaa" + sharp + u"/Bbbbbbbbbbbbbbbbbbbbb",
       u"2147483647"},
      {1, true, u"Bbbbbbbbbbbbbbbbbbbbb", u"2147483647"},
      {3, false, u"Cccccccccccccccccccc", u"2147483648"},
  };
  const std::u16string before = u"The text that the caller had before";
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "note " << c.note);
    bool sawOldText = false;
    bool sawBareName = false;
    // Each pass lets a later allocation fail, until a pass gets through without one and ends the
    // loop.
    for (std::uint64_t failing = 1;; ++failing) {
      // Stops the loop should bad_alloc come back for every number tried.
      ASSERT_LT(failing, 100u) << "the allocations never stop failing";
      // Filled before the failure is set, so the count starts with the allocations of
      // GetNoteString.
      U16String text = Text(before);
      pellmar::controls::FailNthAllocation(failing);
      try {
        GetNoteString(text, c.note, INT_MAX, c.flatsOnly);
      } catch (const std::bad_alloc&) {
        // Switched off before anything else, so that the comparisons and messages below cannot
        // meet the failure themselves.
        pellmar::controls::FailNthAllocation(0);
        if (Plain(text) == before) {
          // The name is stored before the number is added, so once a bare name has been seen, a
          // later failure must not bring the old text back.
          EXPECT_FALSE(sawBareName) << "allocation " << failing;
          sawOldText = true;
        } else {
          // Anything but the old text has to be the complete name; a half-built one or one with
          // part of the number fails here.
          EXPECT_EQ(Plain(text), c.name) << "allocation " << failing;
          sawBareName = true;
        }
        continue;
      }
      pellmar::controls::FailNthAllocation(0);
      EXPECT_EQ(Plain(text), c.name + c.number);
      break;
    }
    // Both stages have to have been hit; otherwise the loop would have passed without testing one
    // of them.
    EXPECT_TRUE(sawOldText);
    EXPECT_TRUE(sawBareName);
  }
}

// Run under the undefined-behaviour sanitizer, this also shows that no sum
// or conversion overflows at the ends of int.
TEST_F(NoteStringTest, SweepOverNotesAndOctavesToTheEndsOfInt) {
  // Both ends of int, values around 0 and 12 where names begin and stop, and each note between.
  // 65536 would look like note 0 if it were cut to 16 bits.
  const int notes[] = {INT_MIN, INT_MIN + 1, -13,   -2,          -1,     0,  1,
                       2,       3,           4,     5,           6,      7,  8,
                       9,       10,          11,    12,          13,     14, 15,
                       16,      255,         65536, INT_MAX - 1, INT_MAX};
  const int octaves[] = {INT_MIN, INT_MIN + 1, -2, -1, 0,           1,
                         9,       10,          11, 99, INT_MAX - 1, INT_MAX};
  const std::u16string before = u"Xy";
  const char16_t sharp = CurrentSharp();
  for (const int note : notes) {
    for (const int octave : octaves) {
      for (const bool flatsOnly : {false, true}) {
        // Works out the expected text by the plain rule: a name for notes 0 to 12, otherwise the
        // text that was there.
        std::u16string expected =
            note >= 0 && note <= 12
                ? WithSharp(kDefaultNames[note][flatsOnly], sharp)
                : before;
        if (octave >= 0) {
          // Adding 1LL widens the octave first, so INT_MAX becomes 2147483648 instead of
          // overflowing.
          const long long shown = note >= 3 ? octave + 1LL : octave;
          expected += Widen(std::to_string(shown));
        }
        EXPECT_EQ(NoteString(note, octave, flatsOnly, before), expected)
            << "note " << note << " octave " << octave;
      }
    }
  }
}

#if !defined(_WIN32)
TEST(SupportsSymbolsTest, SharpFromWindows60OnAndNeverTheFlat) {
  // The major version alone decides: 5 with the largest minor number is still too old. A major of
  // 0xFFFFFFFF must count as large, which a signed comparison would take for -1.
  const struct {
    windows_version_standin::DWORD major;
    windows_version_standin::DWORD minor;
    bool sharp;
  } systems[] = {
      {0, 0, false}, {4, 90, false}, {5, 0, false},
      {5, 1, false}, {5, 2, false},  {5, 0xFFFFFFFF, false},
      {6, 0, true},  {6, 1, true},   {6, 3, true},
      {7, 0, true},  {10, 0, true},  {0xFFFFFFFF, 0, true},
  };
  for (const auto& system : systems) {
    windows_version_standin::SetReportedWindowsVersion(system.major,
                                                       system.minor);
    EXPECT_EQ(SupportsSharpSymbol(), system.sharp)
        << system.major << "." << system.minor;
    EXPECT_FALSE(SupportsFlatSymbol());
  }
  // The next test asks for the sharp sign without setting a version of its own, and expects it.
  windows_version_standin::SetReportedWindowsVersion(10, 0);
}

// Leaves non-zero bytes in the stack that the next call's request takes.
[[gnu::noinline]] void DirtyTheStack() {
  // volatile keeps the compiler from dropping writes that nothing reads. Any non-zero byte would
  // do.
  volatile unsigned char bytes[4096];
  for (volatile unsigned char& byte : bytes) byte = 0xA5;
}

TEST(SupportsSymbolsTest, SharpAsksWithARequestZeroFilledBeyondItsFields) {
  // The order matters: the check is set up first, then the stack is filled, and the call follows
  // directly, so that no other call can overwrite the bytes in between. A request with fields left
  // unset would then hold 0xA5 instead of zero.
  windows_version_standin::CheckNextRequest();
  DirtyTheStack();
  EXPECT_TRUE(SupportsSharpSymbol());
  EXPECT_TRUE(windows_version_standin::CheckedRequestWasZeroFilled());
}
#endif

}  // namespace
