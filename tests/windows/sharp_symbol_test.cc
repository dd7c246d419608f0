// Built once per Windows version that Wine presents to the executable:
// HALVEX_TEST_MAJOR_VERSION and HALVEX_TEST_MINOR_VERSION say which one, and
// HALVEX_TEST_SHARP_SUPPORTED what the library must answer on it.
#include <string_view>
#include <windows.h>

#include <gtest/gtest.h>

#include <halvex/utility.h>

namespace {

namespace hu = halvex::utility;

constexpr bool kSharpSupported = HALVEX_TEST_SHARP_SUPPORTED;

hu::U16String Units(std::u16string_view text) {
  return hu::U16String(text.begin(), text.end());
}

// Guards the fixture: the answers below mean nothing on another version.
TEST(SharpSymbolTest, SystemShowsTheVersionGivenToThisExecutable) {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExW(&info));
  EXPECT_EQ(info.dwMajorVersion, HALVEX_TEST_MAJOR_VERSION);
  EXPECT_EQ(info.dwMinorVersion, HALVEX_TEST_MINOR_VERSION);
}

TEST(SharpSymbolTest, AnswersFromTheRunningSystem) {
  EXPECT_EQ(hu::SupportsSharpSymbol(), kSharpSupported);
  EXPECT_FALSE(hu::SupportsFlatSymbol());
}

TEST(SharpSymbolTest, NoteNamesShowTheSharpThatTheSystemSupports) {
  struct Case {
    int note;
    int octave;
    bool flatsOnly;
    std::u16string_view withSharpSign;
    std::u16string_view withNumberSign;
  };
  const Case cases[] = {
      {1, 4, false, u"A\u266F/Bb4", u"A#/Bb4"},
      {4, -1, false, u"C\u266F/Db", u"C#/Db"},
      {11, 2, false, u"G\u266F/Ab3", u"G#/Ab3"},
      {1, 4, true, u"Bb4", u"Bb4"},
      {0, 4, false, u"A4", u"A4"},
  };
  for (const Case& c : cases) {
    hu::U16String text;
    hu::GetNoteString(text, c.note, c.octave, c.flatsOnly);
    EXPECT_EQ(text, Units(kSharpSupported ? c.withSharpSign : c.withNumberSign))
        << "note " << c.note << " octave " << c.octave;
  }
}

}  // namespace
