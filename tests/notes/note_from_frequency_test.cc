/*
 * Pins down GetNoteFromFrequency, first with typical and special frequencies, then ever closer to
 * the points where its answer changes. An octave runs from one A to just below the next and holds
 * notes 0 to 12. Notes 0 and 12 are each half a semitone wide, since both belong to an A, one at
 * the bottom and one at the top. The later tests step to the neighbouring floats around each
 * threshold and each A, so they depend on exact float values.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include <halvex/testing/literal_note_rule.h>
#include <halvex/utility.h>

namespace {

using halvex::utility::GetNoteFromFrequency;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// No octave has this number, so a call that leaves the octave unwritten fails the comparison.
constexpr int kUnwritten = 12345;

struct Case {
  float frequency;
  int note;
  int octave;
};

TEST(NoteFromFrequencyTest, NotesAndOctavesOfTypicalAndSpecialFrequencies) {
  // Octave -1 starts at 13.75 and its note 1 at about 14.153, which puts 14 in note 0 and 14.5 in
  // note 1. Anything lower, negatives included, gives note 0 of octave -1. From 28160 upwards the
  // answer stays at note 0 of octave 10, and NaN of either sign gets the same.
  const Case cases[] = {
      {-5.0f, 0, -1},
      {0.0f, 0, -1},
      {-0.0f, 0, -1},
      {14.0f, 0, -1},
      {14.5f, 1, -1},
      {20.0f, 6, -1},
      {27.0f, 12, -1},
      {27.5f, 0, 0},
      {30.0f, 2, 0},
      {261.63f, 3, 3},
      {428.0f, 12, 3},
      {440.0f, 0, 4},
      {452.0f, 0, 4},
      {453.0f, 1, 4},
      {880.0f, 0, 5},
      {14000.0f, 12, 8},
      {20000.0f, 6, 9},
      {28159.0f, 12, 9},
      {28160.0f, 0, 10},
      {kInfinity, 0, 10},
      {-kInfinity, 0, -1},
      {kNaN, 0, 10},
      {-kNaN, 0, 10},  // the sign bit set
      {std::numeric_limits<float>::signaling_NaN(), 0, 10},
      {std::numeric_limits<float>::denorm_min(), 0, -1},
      {-std::numeric_limits<float>::denorm_min(), 0, -1},
      {std::numeric_limits<float>::min(), 0, -1},
      {std::numeric_limits<float>::max(), 0, 10},
      {std::numeric_limits<float>::lowest(), 0, -1},
      {13.75f, 0, -1},  // the base of octave -1
  };
  for (const Case& c : cases) {
    int octave = kUnwritten;
    EXPECT_EQ(GetNoteFromFrequency(c.frequency, &octave), c.note)
        << c.frequency;
    EXPECT_EQ(octave, c.octave) << c.frequency;
    EXPECT_EQ(GetNoteFromFrequency(c.frequency, nullptr), c.note)
        << c.frequency;
  }
}

// The boundaries between the notes of octave 4 and at the ends of octave -1,
// as rounded decimals: a hundredth either side lies in the neighbouring notes.
TEST(NoteFromFrequencyTest, NotesChangeAtTheRoundedBoundaries) {
  // The first is 440 * 2^(1/24), about 452.893, and each further one lies a semitone higher.
  const float octave4[] = {452.89f, 479.82f, 508.36f, 538.58f,
                           570.61f, 604.54f, 640.49f, 678.57f,
                           718.92f, 761.67f, 806.96f, 854.95f};
  for (int note = 1; note <= 12; ++note) {
    const float boundary = octave4[note - 1];
    int octave = kUnwritten;
    EXPECT_EQ(GetNoteFromFrequency(boundary - 0.01f, &octave), note - 1)
        << boundary;
    EXPECT_EQ(octave, 4);
    EXPECT_EQ(GetNoteFromFrequency(boundary + 0.01f, &octave), note)
        << boundary;
    EXPECT_EQ(octave, 4);
  }
  // Octave -1 has its first boundary near 14.1529 and its last near 26.7171; these pairs lie on
  // either side of them.
  EXPECT_EQ(GetNoteFromFrequency(14.152f, nullptr), 0);
  EXPECT_EQ(GetNoteFromFrequency(14.154f, nullptr), 1);
  EXPECT_EQ(GetNoteFromFrequency(26.716f, nullptr), 11);
  EXPECT_EQ(GetNoteFromFrequency(26.718f, nullptr), 12);
}

float Up(float value) { return std::nextafter(value, kInfinity); }
// Steps towards zero, which is downwards for the positive frequencies used here.
float Down(float value) { return std::nextafter(value, 0.0f); }

// Every threshold that starts a note, in every octave, and one unit in the
// last place either side: a frequency on a threshold takes the upper note.
TEST(NoteFromFrequencyTest, ThresholdsBelongToTheUpperNote) {
  const halvex::testing::ReferencePower power;
  float base = 13.75f;
  // Doubling a float is exact, so base carries no rounding error from 13.75 up to 14080 in octave
  // 9.
  for (int octaveIndex = -1; octaveIndex <= 9; ++octaveIndex, base += base) {
    for (int note = 1; note <= 12; ++note) {
      // Thresholds lie halfway between semitones: 1/24 of an octave for note 1, 3/24 for note 2
      // and 23/24 for note 12.
      const float exponent = static_cast<float>(2 * note - 1) / 24.0f;
      const float threshold = power(2.0f, exponent) * base;
      // Together the three sides fix the threshold to a single float: one unit too low and Down
      // would still fit but the middle would not have to move; one unit too high and the middle
      // one would fall into the lower note.
      const struct {
        float frequency;
        int note;
      } sides[] = {{Down(threshold), note - 1},
                   {threshold, note},
                   {Up(threshold), note}};
      for (const auto& side : sides) {
        int octave = kUnwritten;
        EXPECT_EQ(GetNoteFromFrequency(side.frequency, &octave), side.note)
            << "octave " << octaveIndex << " frequency " << side.frequency;
        EXPECT_EQ(octave, octaveIndex) << side.frequency;
      }
    }
  }
}

// Just below an A is note 12 of the octave under it; on the A, note 0 above.
TEST(NoteFromFrequencyTest, OctavesChangeOnEveryA) {
  // Runs over the A's from 27.5 to 28160. The last pass crosses from octave 9 into octave 10,
  // where note 0 is the only note.
  float top = 27.5f;
  for (int below = -1; below <= 9; ++below, top += top) {
    int octave = kUnwritten;
    EXPECT_EQ(GetNoteFromFrequency(Down(top), &octave), 12) << top;
    EXPECT_EQ(octave, below) << top;
    EXPECT_EQ(GetNoteFromFrequency(top, &octave), 0) << top;
    EXPECT_EQ(octave, below + 1) << top;
    EXPECT_EQ(GetNoteFromFrequency(Up(top), &octave), 0) << top;
    EXPECT_EQ(octave, below + 1) << top;
  }
}

}  // namespace
