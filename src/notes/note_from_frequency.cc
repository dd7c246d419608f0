#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include <halvex/utility.h>

#include "notes/power_table.h"

namespace halvex::utility {
namespace {

// Frequencies are placed by their bit patterns, which order like the values
// they encode for positive floats. Doubling a float adds one to its exponent
// field, so every octave spans the same count of bit patterns and its
// thresholds lie at the same distances above its base: one table serves all
// eleven octaves, and the answers stay those of comparing floats.

constexpr float kLowestBase = 13.75f;  // the base of octave -1
constexpr int kLowestOctave = -1;
constexpr int kOctavesInRange = 11;
static_assert(kLowestOctave + kOctavesInRange == kAboveRangeOctave);
constexpr int kNotesPerOctave = 12;
constexpr int kExponentShift = 23;
constexpr std::uint32_t kOctaveSpan = std::uint32_t{1} << kExponentShift;

constexpr std::uint32_t Bits(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

// kNoteStarts[n]: how far above its octave's base note n begins. Only the odd
// quarter-tone thresholds start a note; the even ones lie inside one and
// never change the answer. The last entry, one octave up, stops the search.
constexpr std::array<std::uint32_t, kNotesPerOctave + 2> kNoteStarts = [] {
  std::array<std::uint32_t, kNotesPerOctave + 2> starts{};
  for (int note = 1; note <= kNotesPerOctave; ++note) {
    const float threshold =
        notes::kQuarterToneFactors[static_cast<std::size_t>(2 * note - 1)] *
        kLowestBase;
    starts[static_cast<std::size_t>(note)] =
        Bits(threshold) - Bits(kLowestBase);
  }
  starts[kNotesPerOctave + 1] = kOctaveSpan;
  return starts;
}();

// The octave's span cut into equal buckets, each narrower than the narrowest
// note, so that at most one note begins inside a bucket; kBucketFirstNote
// holds the note at each bucket's start.
constexpr int kBucketShift = 18;
constexpr std::size_t kBucketCount = kOctaveSpan >> kBucketShift;

constexpr std::array<std::uint8_t, kBucketCount> kBucketFirstNote = [] {
  std::array<std::uint8_t, kBucketCount> notes{};
  std::uint8_t note = 0;
  for (std::size_t bucket = 0; bucket < kBucketCount; ++bucket) {
    while (kNoteStarts[note + 1u] <= bucket << kBucketShift) ++note;
    notes[bucket] = note;
  }
  return notes;
}();

constexpr bool NoteStartsRise() {
  for (std::size_t note = 0; note + 1 < kNoteStarts.size(); ++note) {
    if (kNoteStarts[note] >= kNoteStarts[note + 1]) return false;
  }
  return true;
}

constexpr bool AtMostOneNoteStartsInEachBucket() {
  for (std::size_t bucket = 0; bucket < kBucketCount; ++bucket) {
    const std::size_t secondNext = kBucketFirstNote[bucket] + 2u;
    const std::size_t bucketEnd = (bucket + 1) << kBucketShift;
    if (secondNext < kNoteStarts.size() &&
        kNoteStarts[secondNext] < bucketEnd) {
      return false;
    }
  }
  return true;
}

static_assert(notes::kQuarterToneFactors[notes::kQuarterTonesPerOctave] == 2.0f,
              "the last threshold is the top of the octave");
static_assert(NoteStartsRise());
static_assert(AtMostOneNoteStartsInEachBucket());

int NoteWithinOctave(std::uint32_t distanceFromBase) {
  const std::uint8_t note = kBucketFirstNote[distanceFromBase >> kBucketShift];
  return note + (distanceFromBase >= kNoteStarts[note + 1u] ? 1 : 0);
}

}  // namespace

int GetNoteFromFrequency(float frequency, int* octave) {
  // Below the lowest base every frequency, negative ones and -inf included,
  // lies under the first threshold. NaN fails the comparison, and its
  // pattern, with the sign bit set or not, lies above every octave's.
  if (frequency < kLowestBase) {
    if (octave != nullptr) *octave = kLowestOctave;
    return 0;
  }
  const std::uint32_t distance = Bits(frequency) - Bits(kLowestBase);
  const std::uint32_t octavesUp = distance >> kExponentShift;
  if (octavesUp >= kOctavesInRange) {
    if (octave != nullptr) *octave = kAboveRangeOctave;
    return 0;
  }
  if (octave != nullptr) *octave = kLowestOctave + static_cast<int>(octavesUp);
  return NoteWithinOctave(distance & (kOctaveSpan - 1));
}

}  // namespace halvex::utility
