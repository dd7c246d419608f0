// The facts the tool takes from the public header agree with what the
// library answers.

#include <cmath>

#include <gtest/gtest.h>

#include <halvex/utility.h>

namespace {

namespace hu = halvex::utility;

TEST(LibraryFactsTest, AboveRangeOctave) {
  for (const float frequency : {28160.0f, 1e30f, INFINITY, NAN}) {
    int octave = 0;
    hu::GetNoteFromFrequency(frequency, &octave);
    EXPECT_EQ(octave, hu::kAboveRangeOctave) << frequency;
  }
  int octave = 0;
  hu::GetNoteFromFrequency(28159.99f, &octave);
  EXPECT_EQ(octave, hu::kAboveRangeOctave - 1);
}

// The tool names every pitch from the letters that a negative octave gives
// alone, and --ascii replaces the sign that the library writes.
TEST(LibraryFactsTest, NegativeOctaveGivesTheLettersAlone) {
  hu::U16String text;
  hu::GetNoteString(text, 1, -1, false);
  ASSERT_EQ(text.size(), 5u);  // A, the sharp, "/", B, b
  const unsigned short expected =
      hu::SupportsSharpSymbol() ? hu::kMusicSharpSign : '#';
  EXPECT_EQ(text[1], expected);
  for (const int octave : {-1, -2, -2147483647 - 1}) {
    hu::GetNoteString(text, 3, octave, false);
    EXPECT_EQ(text, hu::U16String(1, 'C')) << octave;
  }
}

TEST(LibraryFactsTest, NativePluginCount) {
  const auto last =
      static_cast<hu::NativePluginIndex>(hu::kNativePluginCount - 1);
  const auto beyond =
      static_cast<hu::NativePluginIndex>(hu::kNativePluginCount);
  EXPECT_NE(hu::GetNativeHandlerID(last), hu::Guid());
  EXPECT_EQ(hu::GetNativeHandlerID(beyond), hu::Guid());
}

}  // namespace
