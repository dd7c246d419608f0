/* Notes of many frequencies at once: the arguments it refuses, every count
   up to a few vectors at every start within one, so that each way of
   ending a batch is taken, and the answers of halvex_note_from_frequency at
   the values where they change. Run once as the process picks its code
   path and once with HALVEX_C_FORCE_PLAIN_PATH=1. */

#include <math.h>
#include <stdint.h>
#include <string.h>

#include "c_check.h"

enum { kMostCount = 40, kMostStart = 8, kSentinel = 0x5A5A5A5A };

static float from_bits(uint32_t bits) {
  float value;
  memcpy(&value, &bits, sizeof value);
  return value;
}

static uint32_t to_bits(float value) {
  uint32_t bits;
  memcpy(&bits, &value, sizeof bits);
  return bits;
}

/* Compares the batch over `frequencies` with one scalar call for each. */
static void check_batch(const float* frequencies, int32_t count,
                        const char* what) {
  static int32_t notes[1 << 16];
  static int32_t octaves[1 << 16];
  CHECK_STATUS(
      halvex_notes_from_frequencies(frequencies, count, notes, octaves),
      HALVEX_OK, what);
  int mismatches = 0;
  for (int32_t i = 0; i < count && mismatches < 10; ++i) {
    int32_t octave = -99;
    const int32_t note = halvex_note_from_frequency(frequencies[i], &octave);
    if (notes[i] != note || octaves[i] != octave) {
      ++mismatches;
      CHECK(0, "%s: 0x%08lx (%g Hz): note %d octave %d, not %d %d", what,
            (unsigned long)to_bits(frequencies[i]), (double)frequencies[i],
            (int)notes[i], (int)octaves[i], (int)note, (int)octave);
    }
  }
}

static void check_refused_arguments(void) {
  float frequencies[1] = {440.0f};
  int32_t notes[1] = {kSentinel};
  int32_t octaves[1] = {kSentinel};
  const struct {
    const char* label;
    const float* frequencies;
    int32_t count;
    int32_t* notes;
    int32_t* octaves;
    int32_t status;
  } cases[] = {
      {"a negative count", frequencies, -1, notes, octaves, HALVEX_E_ARGUMENT},
      {"the lowest count", frequencies, INT32_MIN, notes, octaves,
       HALVEX_E_ARGUMENT},
      {"a negative count and null arrays", NULL, -1, NULL, NULL,
       HALVEX_E_ARGUMENT},
      {"null frequencies", NULL, 1, notes, octaves, HALVEX_E_ARGUMENT},
      {"null notes", frequencies, 1, NULL, octaves, HALVEX_E_ARGUMENT},
      {"null octaves", frequencies, 1, notes, NULL, HALVEX_E_ARGUMENT},
      {"no frequencies and null arrays", NULL, 0, NULL, NULL, HALVEX_OK},
      {"no frequencies", frequencies, 0, notes, octaves, HALVEX_OK},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    CHECK_STATUS(
        halvex_notes_from_frequencies(cases[i].frequencies, cases[i].count,
                                      cases[i].notes, cases[i].octaves),
        cases[i].status, cases[i].label);
    CHECK(notes[0] == kSentinel && octaves[0] == kSentinel,
          "%s: an answer was written", cases[i].label);
  }
}

/* Every count from 0 to kMostCount, starting at each of the first
   kMostStart elements: the answers are the scalar ones, and nothing beyond
   the count is written. */
static void check_every_count_and_start(void) {
  enum { kSize = kMostStart + kMostCount + 8 };
  float frequencies[kSize];
  for (int i = 0; i < kSize; ++i) {
    /* Across the whole range and beyond it, below and above. */
    frequencies[i] = 5.0f * powf(1.19f, (float)i);
  }
  frequencies[3] = NAN;
  frequencies[11] = -INFINITY;
  for (int32_t start = 0; start < kMostStart; ++start) {
    for (int32_t count = 0; count <= kMostCount; ++count) {
      int32_t notes[kSize];
      int32_t octaves[kSize];
      for (int i = 0; i < kSize; ++i) notes[i] = octaves[i] = kSentinel;
      CHECK_STATUS(
          halvex_notes_from_frequencies(frequencies + start, count,
                                        notes + start, octaves + start),
          HALVEX_OK, "a short batch");
      for (int32_t i = 0; i < kSize; ++i) {
        const int inside = i >= start && i < start + count;
        if (!inside) {
          CHECK(notes[i] == kSentinel && octaves[i] == kSentinel,
                "start %d count %d: element %d was written", (int)start,
                (int)count, (int)i);
          continue;
        }
        int32_t octave = -99;
        const int32_t note =
            halvex_note_from_frequency(frequencies[i], &octave);
        CHECK(notes[i] == note && octaves[i] == octave,
              "start %d count %d: %g Hz: note %d octave %d, not %d %d",
              (int)start, (int)count, (double)frequencies[i], (int)notes[i],
              (int)octaves[i], (int)note, (int)octave);
      }
    }
  }
}

static int32_t scalar_note(uint32_t pattern) {
  return halvex_note_from_frequency(from_bits(pattern), NULL);
}

/* The values around which the answers change: both sides of every note's
   first frequency in every octave, as the scalar call places it, and of
   each octave's base, then signed zeros, subnormals, the largest values,
   the infinities and NaNs of both signs. */
static void check_boundaries(void) {
  static float frequencies[1 << 12];
  int32_t count = 0;
  for (int32_t octave = -1; octave <= 10; ++octave) {
    const uint32_t base = to_bits(ldexpf(13.75f, octave + 1));
    for (int32_t delta = -2; delta <= 2; ++delta) {
      frequencies[count++] = from_bits(base + (uint32_t)delta);
    }
    /* An octave spans 2^23 patterns, a note many times 2^10. */
    for (uint32_t step = 1u << 10; step < (1u << 23); step += 1u << 10) {
      uint32_t below = base + step - (1u << 10);
      uint32_t above = base + step;
      if (scalar_note(below) == scalar_note(above)) continue;
      while (above - below > 1) {
        const uint32_t middle = below + (above - below) / 2;
        if (scalar_note(middle) == scalar_note(below)) {
          below = middle;
        } else {
          above = middle;
        }
      }
      for (int32_t delta = -2; delta <= 2; ++delta) {
        frequencies[count++] = from_bits(above + (uint32_t)delta);
      }
    }
  }
  static const uint32_t patterns[] = {
      0x00000000u, 0x80000000u, 0x00000001u, 0x007FFFFFu, 0x80000001u,
      0x807FFFFFu, 0x00800000u, 0xBF800000u, 0xC15C0000u, 0xFF7FFFFFu,
      0x7F7FFFFFu, 0x7F800000u, 0xFF800000u, 0x7FC00000u, 0xFFC00000u,
      0x7F800001u, 0xFF800001u, 0x7FFFFFFFu, 0xFFFFFFFFu,
  };
  for (size_t i = 0; i < sizeof patterns / sizeof patterns[0]; ++i) {
    frequencies[count++] = from_bits(patterns[i]);
  }
  /* Twelve changes in each of the eleven octaves of notes. */
  CHECK(count == 12 * 5 + 11 * 12 * 5 + 19, "%d boundary values", (int)count);
  check_batch(frequencies, count, "the boundaries");
}

/* Bit patterns from a fixed sequence, a long batch of them. */
static void check_scattered_patterns(void) {
  static float frequencies[1 << 16];
  uint32_t state = 12345u;
  for (size_t i = 0; i < sizeof frequencies / sizeof frequencies[0]; ++i) {
    state = state * 1664525u + 1013904223u;
    frequencies[i] = from_bits(state);
  }
  check_batch(frequencies,
              (int32_t)(sizeof frequencies / sizeof frequencies[0]),
              "scattered patterns");
}

int main(void) {
  check_refused_arguments();
  check_every_count_and_start();
  check_boundaries();
  check_scattered_patterns();
  return check_result();
}
