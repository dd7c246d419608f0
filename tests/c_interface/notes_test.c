/* Notes through the C interface: every name with either sharp sign, octave
   numbers, translations installed through the core library, and notes from
   frequencies. */

#include <limits.h>
#include <math.h>
#include <stdint.h>
#include <string.h>

#include "c_check.h"
#include "cxx_helper.h"

/* Tables of notes, octaves and spellings go through halvex_note_name, and the text and length that
   come back are compared with the expected ones. The expected names are written with '#', and
   with_sharp puts in the sign that is due, so one table serves either sign. The checks run one
   after another in one process and change settings that the later ones would see. So
   check_sharp_signs ends by reporting version 10.0 and check_translations clears what it
   installed. */
enum { kBufferSize = 96 };

/* `pattern` with each '#' replaced by `sharp`. */
static void with_sharp(const char* pattern, const char* sharp, char* out) {
  /* strcat and strncat look for an end to append to, so the zero must be there first. There is no
     bound on `out`: each '#' may grow to three bytes, so "G#/Ab1" takes 8 bytes and a zero. */
  out[0] = '\0';
  for (const char* at = pattern; *at != '\0'; ++at) {
    if (*at == '#') {
      strcat(out, sharp);
    } else {
      strncat(out, at, 1);
    }
  }
}

/* The length starts at -1, so a call that answers HALVEX_OK without setting it fails the
   comparison. The buffer starts with no content and is read only after HALVEX_OK. */
static void check_name(int32_t note, int32_t octave, int32_t flats_only,
                       const char* expected, const char* what) {
  char buffer[kBufferSize];
  int32_t length = -1;
  const int32_t status =
      halvex_note_name(note, octave, flats_only, buffer, kBufferSize, &length);
  CHECK(status == HALVEX_OK, "%s: note %d octave %d: %s", what, (int)note,
        (int)octave, halvex_status_name(status));
  if (status != HALVEX_OK) return;
  CHECK(strcmp(buffer, expected) == 0 && length == (int32_t)strlen(expected),
        "%s: note %d octave %d flats %d: '%s' (%d), not '%s'", what, (int)note,
        (int)octave, (int)flats_only, buffer, (int)length, expected);
}

struct name_case {
  int32_t note;
  int32_t octave;
  /* Any value but 0 asks for the flat name alone: the octave table passes 7 and expects "Ab1", not
     "G#/Ab1". */
  int32_t flats_only;
  const char* expected; /* with '#' for the sharp sign */
};

static void check_name_cases(const struct name_case* cases, size_t count,
                             const char* what) {
  /* The longer string is U+266F in UTF-8, three bytes where '#' is one. That changes the expected
     length as well as the text. */
  const char* const sharp =
      halvex_supports_sharp_symbol() ? "\xE2\x99\xAF" : "#";
  for (size_t i = 0; i < count; ++i) {
    char expected[kBufferSize];
    with_sharp(cases[i].expected, sharp, expected);
    check_name(cases[i].note, cases[i].octave, cases[i].flats_only, expected,
               what);
  }
}

/* Indexed by note, then by flats_only: note 1 is "A#/Bb" or just "Bb". Notes 0 and 12 are both A,
   an octave apart, hence 13 rows. */
static const char* const kDefaultNames[13][2] = {
    {"A", "A"}, {"A#/Bb", "Bb"}, {"B", "B"}, {"C", "C"}, {"C#/Db", "Db"},
    {"D", "D"}, {"D#/Eb", "Eb"}, {"E", "E"}, {"F", "F"}, {"F#/Gb", "Gb"},
    {"G", "G"}, {"G#/Ab", "Ab"}, {"A", "A"},
};

static void check_every_name(const char* sharp, const char* what) {
  for (int32_t note = 0; note <= 12; ++note) {
    for (int32_t flats = 0; flats <= 1; ++flats) {
      char expected[kBufferSize];
      with_sharp(kDefaultNames[note][flats], sharp, expected);
      /* Octave -1 leaves the number off, so the table needs the letters only. */
      check_name(note, -1, flats, expected, what);
    }
  }
  /* The answer must be exactly 1 or 0, not merely true or false. */
  CHECK(strcmp(sharp, "#") != 0 ? halvex_supports_sharp_symbol() == 1
                                : halvex_supports_sharp_symbol() == 0,
        "%s: halvex_supports_sharp_symbol disagrees with the names", what);
}

static void check_sharp_signs(void) {
  static const struct {
    uint32_t major;
    uint32_t minor;
    const char* sharp;
  } systems[] = {{5, 1, "#"}, {6, 0, "\xE2\x99\xAF"}, {10, 0, "\xE2\x99\xAF"}};
  /* Without a version to choose, the expected sign comes from the library's own answer, so the
     names are only checked to agree with it. */
  if (!helper_report_windows_version(10, 0)) {
    /* Here the running system decides. */
    check_every_name(halvex_supports_sharp_symbol() ? "\xE2\x99\xAF" : "#",
                     "this system");
    return;
  }
  for (size_t i = 0; i < sizeof systems / sizeof systems[0]; ++i) {
    helper_report_windows_version(systems[i].major, systems[i].minor);
    check_every_name(systems[i].sharp, systems[i].sharp);
  }
  helper_report_windows_version(10, 0);
  CHECK(halvex_supports_flat_symbol() == 0, "a flat sign is claimed");
}

static void check_octave_numbers(void) {
  /* Octaves are counted from A but printed numbers change at C: octave 4 gives "B4" for note 2 and
     "C5" for note 3. Note 12 adds one too, so octave 3 gives "A4". With INT_MAX the sum passes the
     int32_t range and must still print as 2147483648. A negative octave prints no number. */
  static const struct name_case cases[] = {
      {0, 4, 0, "A4"},
      {2, 4, 0, "B4"},
      {3, 4, 0, "C5"},
      {12, 3, 0, "A4"},
      {11, 0, 0, "G#/Ab1"},
      {11, 0, 7, "Ab1"},
      {1, 0, 0, "A#/Bb0"},
      {3, INT_MAX, 0, "C2147483648"},
      {2, INT_MAX, 0, "B2147483647"},
      {5, -1, 0, "D"},
      {5, INT_MIN, 0, "D"},
  };
  check_name_cases(cases, sizeof cases / sizeof cases[0], "octave number");
  static const int32_t outside[] = {-1, 13, INT_MIN, INT_MAX};
  for (size_t i = 0; i < sizeof outside / sizeof outside[0]; ++i) {
    /* Both starting values are marks: a refused note must leave the text and the length as they
       were. */
    char buffer[kBufferSize] = "kept";
    int32_t length = -1;
    CHECK_STATUS(
        halvex_note_name(outside[i], 4, 0, buffer, kBufferSize, &length),
        HALVEX_E_ARGUMENT, "a note outside 0 to 12");
    CHECK(length == -1 && strcmp(buffer, "kept") == 0,
          "note %d: an answer was written", (int)outside[i]);
  }
}

static void check_translations(void) {
  /* U+1D11E, a clef, takes a surrogate pair in UTF-16. */
  CHECK(helper_install_translations(
            "$$$/halvex/MusicalNotes/A=La\n"
            "$$$/halvex/MusicalNotes/B=Si\n"
            "$$$/halvex/MusicalNotes/D=R\xC3\xA9\n"
            "$$$/halvex/MusicalNotes/G=\xF0\x9D\x84\x9E\n"),
        "the translations were refused");
  /* C and E have no translation and keep their letters, so note 6 mixes "Ré#" with "Eb". Flats add
     'b' to the translated letter. One literal is cut before its 'b', because 'b' is a hex digit
     and would be read as part of \xA9. */
  static const struct name_case cases[] = {
      {0, 4, 0, "La4"},
      {1, 4, 0, "La#/Sib4"},
      {1, 4, 1, "Sib4"},
      {3, 4, 0, "C5"},
      {4, -1, 1,
       "R\xC3\xA9"
       "b"},
      {6, 2, 0, "R\xC3\xA9#/Eb3"},
      {10, -1, 0, "\xF0\x9D\x84\x9E"},
      {11, 1, 0, "\xF0\x9D\x84\x9E#/Lab2"},
  };
  check_name_cases(cases, sizeof cases / sizeof cases[0], "translated");
  helper_clear_translations();
  check_name(0, 4, 0, "A4", "after the translations were cleared");
}

/* The octave is the one halvex_note_name takes: 261.6256 Hz gives note 3 in octave 3, which that
   function would print as C4. 10 Hz gives note 0 and octave -1, and 28160 Hz, 27.5 doubled ten
   times, gives octave 10. */
static void check_notes_from_frequencies(void) {
  static const struct {
    float frequency;
    int32_t note;
    int32_t octave;
  } cases[] = {
      {440.0f, 0, 4},    {466.1638f, 1, 4}, {261.6256f, 3, 3},
      {27.5f, 0, 0},     {55.0f, 0, 1},     {10.0f, 0, -1},
      {28160.0f, 0, 10}, {880.0f, 0, 5},    {830.6094f, 11, 4},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    int32_t octave = -99;
    const int32_t note =
        halvex_note_from_frequency(cases[i].frequency, &octave);
    CHECK(note == cases[i].note && octave == cases[i].octave,
          "%g Hz: note %d octave %d, not %d %d", (double)cases[i].frequency,
          (int)note, (int)octave, (int)cases[i].note, (int)cases[i].octave);
  }
  int32_t octave = -99;
  /* Only the octave is checked for NaN; starting from -99 shows that it was written. */
  halvex_note_from_frequency(NAN, &octave);
  CHECK(octave == 10, "NaN: octave %d", (int)octave);
  CHECK(halvex_note_from_frequency(440.0f, NULL) == 0,
        "a null octave changes the note");
}

int main(void) {
  check_sharp_signs();
  check_octave_numbers();
  check_translations();
  check_notes_from_frequencies();
  return check_result();
}
