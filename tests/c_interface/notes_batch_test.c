/* Notes of many frequencies at once, of floats and of doubles: the
   arguments they refuse, every count up to a few vectors at every start
   within one, so that each way of ending a batch is taken, the answers of
   halvex_note_from_frequency at the values where they change, and how
   doubles round to the float whose answer they take. Run once as the
   process picks its code path and once with HALVEX_C_FORCE_PLAIN_PATH=1. */

#include <float.h>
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
  double doubles[1] = {440.0};
  int32_t notes[1] = {kSentinel};
  int32_t octaves[1] = {kSentinel};
  const struct {
    const char* label;
    int with_frequencies;
    int32_t count;
    int32_t* notes;
    int32_t* octaves;
    int32_t status;
  } cases[] = {
      {"a negative count", 1, -1, notes, octaves, HALVEX_E_ARGUMENT},
      {"the lowest count", 1, INT32_MIN, notes, octaves, HALVEX_E_ARGUMENT},
      {"a negative count and null arrays", 0, -1, NULL, NULL,
       HALVEX_E_ARGUMENT},
      {"null frequencies", 0, 1, notes, octaves, HALVEX_E_ARGUMENT},
      {"null notes", 1, 1, NULL, octaves, HALVEX_E_ARGUMENT},
      {"null octaves", 1, 1, notes, NULL, HALVEX_E_ARGUMENT},
      {"no frequencies and null arrays", 0, 0, NULL, NULL, HALVEX_OK},
      {"no frequencies", 1, 0, notes, octaves, HALVEX_OK},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    CHECK_STATUS(halvex_notes_from_frequencies(
                     cases[i].with_frequencies ? frequencies : NULL,
                     cases[i].count, cases[i].notes, cases[i].octaves),
                 cases[i].status, cases[i].label);
    CHECK_STATUS(halvex_notes_from_double_frequencies(
                     cases[i].with_frequencies ? doubles : NULL, cases[i].count,
                     cases[i].notes, cases[i].octaves),
                 cases[i].status, cases[i].label);
    CHECK(notes[0] == kSentinel && octaves[0] == kSentinel,
          "%s: an answer was written", cases[i].label);
  }
}

/* Every count from 0 to kMostCount, starting at each of the first
   kMostStart elements, of floats and of the same values as doubles: the
   answers are the scalar ones, and nothing beyond the count is written. */
static void check_every_count_and_start(int in_doubles) {
  enum { kSize = kMostStart + kMostCount + 8 };
  float frequencies[kSize];
  double doubles[kSize];
  for (int i = 0; i < kSize; ++i) {
    /* Across the whole range and beyond it, below and above. */
    frequencies[i] = 5.0f * powf(1.19f, (float)i);
  }
  frequencies[3] = NAN;
  frequencies[11] = -INFINITY;
  for (int i = 0; i < kSize; ++i) doubles[i] = frequencies[i];
  for (int32_t start = 0; start < kMostStart; ++start) {
    for (int32_t count = 0; count <= kMostCount; ++count) {
      int32_t notes[kSize];
      int32_t octaves[kSize];
      for (int i = 0; i < kSize; ++i) notes[i] = octaves[i] = kSentinel;
      CHECK_STATUS(
          in_doubles
              ? halvex_notes_from_double_frequencies(
                    doubles + start, count, notes + start, octaves + start)
              : halvex_notes_from_frequencies(frequencies + start, count,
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
              "%s, start %d count %d: %g Hz: note %d octave %d, not %d %d",
              in_doubles ? "doubles" : "floats", (int)start, (int)count,
              (double)frequencies[i], (int)notes[i], (int)octaves[i], (int)note,
              (int)octave);
      }
    }
  }
}

static int32_t scalar_note(uint32_t pattern) {
  return halvex_note_from_frequency(from_bits(pattern), NULL);
}

enum { kNoteChanges = 12 + 11 * 12 };

/* The first pattern of every octave's base, and of every note's first
   frequency in every octave as the scalar call places it: the patterns
   whose answers differ from those just below them. */
static void find_note_changes(uint32_t changes[kNoteChanges]) {
  int32_t count = 0;
  for (int32_t octave = -1; octave <= 10; ++octave) {
    const uint32_t base = to_bits(ldexpf(13.75f, octave + 1));
    changes[count++] = base;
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
      if (count < kNoteChanges) changes[count] = above;
      ++count;
    }
  }
  /* Twelve changes in each of the eleven octaves of notes. */
  CHECK(count == kNoteChanges, "%d note changes", (int)count);
}

/* Both sides of every change, then signed zeros, subnormals, the largest
   values, the infinities and NaNs of both signs. */
static void check_boundaries(const uint32_t changes[kNoteChanges]) {
  static float frequencies[kNoteChanges * 5 + 19];
  int32_t count = 0;
  for (int32_t i = 0; i < kNoteChanges; ++i) {
    for (int32_t delta = -2; delta <= 2; ++delta) {
      frequencies[count++] = from_bits(changes[i] + (uint32_t)delta);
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
  check_batch(frequencies, count, "the boundaries");
}

struct rounding {
  double value;
  uint32_t float_bits; /* the float that `value` rounds to */
};

/* The double batch over `cases` against the scalar call on each case's
   float. */
static void check_double_batch(const struct rounding* cases, int32_t count,
                               const char* what) {
  static double doubles[kNoteChanges * 6 + 32];
  static int32_t notes[kNoteChanges * 6 + 32];
  static int32_t octaves[kNoteChanges * 6 + 32];
  for (int32_t i = 0; i < count; ++i) {
    doubles[i] = cases[i].value;
    /* The C cast is the rule; a row it disagrees with is a wrong row. */
    const float cast = (float)cases[i].value;
    CHECK(to_bits(cast) == cases[i].float_bits ||
              (isnan(cast) && isnan(from_bits(cases[i].float_bits))),
          "%s: %a casts to 0x%08lx, not 0x%08lx", what, cases[i].value,
          (unsigned long)to_bits(cast), (unsigned long)cases[i].float_bits);
  }
  CHECK_STATUS(
      halvex_notes_from_double_frequencies(doubles, count, notes, octaves),
      HALVEX_OK, what);
  for (int32_t i = 0; i < count; ++i) {
    int32_t octave = -99;
    const int32_t note =
        halvex_note_from_frequency(from_bits(cases[i].float_bits), &octave);
    CHECK(notes[i] == note && octaves[i] == octave,
          "%s: %a: note %d octave %d, not %d %d as float 0x%08lx", what,
          cases[i].value, (int)notes[i], (int)octaves[i], (int)note,
          (int)octave, (unsigned long)cases[i].float_bits);
  }
}

/* Doubles between the two floats on either side of every change of answer:
   the midpoint goes to the float with the even pattern, the doubles next to
   it to the nearer float. */
static void check_doubles_round_to_nearest(
    const uint32_t changes[kNoteChanges]) {
  static struct rounding cases[kNoteChanges * 6];
  int32_t count = 0;
  for (int32_t i = 0; i < kNoteChanges; ++i) {
    const uint32_t above = changes[i];
    const uint32_t below = above - 1;
    const double lower = from_bits(below);
    const double upper = from_bits(above);
    const double middle = lower + (upper - lower) / 2;
    const struct rounding around[] = {
        {lower, below},
        {nextafter(middle, 0.0), below},
        {middle, (above % 2 == 0) ? above : below},
        {nextafter(middle, INFINITY), above},
        {upper, above},
        {nextafter(upper, 0.0), above},
    };
    for (size_t j = 0; j < sizeof around / sizeof around[0]; ++j) {
      cases[count++] = around[j];
    }
  }
  check_double_batch(cases, count, "doubles near the changes");
}

/* Doubles at the ends of the float range and beyond it. */
static void check_edge_doubles(void) {
  const double tiniest_float = 0x1p-149;
  const double beyond_largest = 0x1.ffffffp127; /* FLT_MAX and half a step */
  const struct rounding cases[] = {
      {0.0, 0x00000000u},
      {-0.0, 0x80000000u},
      {0x1p-1074, 0x00000000u}, /* the smallest subnormal double */
      {-0x1p-1074, 0x80000000u},
      {1e-300, 0x00000000u},
      {-1e-300, 0x80000000u},
      {tiniest_float / 2, 0x00000000u},
      {nextafter(tiniest_float / 2, 1.0), 0x00000001u},
      {tiniest_float * 1.5, 0x00000002u},
      {FLT_MIN, 0x00800000u},
      {FLT_MAX, 0x7F7FFFFFu},
      {nextafter(beyond_largest, 0.0), 0x7F7FFFFFu},
      {beyond_largest, 0x7F800000u},
      {-beyond_largest, 0xFF800000u},
      {1e39, 0x7F800000u},
      {1e300, 0x7F800000u},
      {-1e300, 0xFF800000u},
      {DBL_MAX, 0x7F800000u},
      {INFINITY, 0x7F800000u},
      {-INFINITY, 0xFF800000u},
      {NAN, 0x7FC00000u},
      {-NAN, 0xFFC00000u},
      {13.75, 0x415C0000u},
      {440.0, 0x43DC0000u},
  };
  check_double_batch(cases, (int32_t)(sizeof cases / sizeof cases[0]),
                     "edge doubles");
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
  check_every_count_and_start(0);
  check_every_count_and_start(1);
  static uint32_t changes[kNoteChanges];
  find_note_changes(changes);
  check_boundaries(changes);
  check_doubles_round_to_nearest(changes);
  check_edge_doubles();
  check_scattered_patterns();
  return check_result();
}
