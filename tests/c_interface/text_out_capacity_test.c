/* Text out around the capacity where writing stops needing a count first,
   with translated letters whose UTF-8 is longer than their UTF-16: three-byte
   characters, which fill a buffer fastest, characters beyond U+FFFF, each a
   surrogate pair, and two-byte ones after ASCII. The bytes past the
   capacity stay as they were, and the status and length are right at every
   capacity. */

#include <stdint.h>
#include <string.h>

#include "c_check.h"
#include "cxx_helper.h"

enum { kSentinel = 0x5A, kBufferSize = 32 };

int main(void) {
  CHECK(helper_install_translations(
            "$$$/halvex/MusicalNotes/D=\xE3\x83\x89\xE3\x83\xAC\xE3\x83\x9F\n"
            "$$$/halvex/MusicalNotes/G=\xF0\x9D\x84\x9E\xF0\x9D\x84\xA2\n"
            "$$$/halvex/MusicalNotes/E=Mi\xC3\xA9\xC3\xA9\n"),
        "the translations were refused");
  /* Notes without an octave number, so the text is the letter alone. */
  static const struct {
    int32_t note;
    const char* translated;
  } cases[] = {
      {5, "\xE3\x83\x89\xE3\x83\xAC\xE3\x83\x9F"}, /* 3 units, 9 bytes */
      {10, "\xF0\x9D\x84\x9E\xF0\x9D\x84\xA2"},    /* 4 units, 8 bytes */
      {7, "Mi\xC3\xA9\xC3\xA9"},                   /* 4 units, 6 bytes */
  };
  for (size_t c = 0; c < sizeof cases / sizeof cases[0]; ++c) {
    const char* const translated = cases[c].translated;
    const int32_t size = (int32_t)strlen(translated);
    for (int32_t capacity = 0; capacity <= 2 * size; ++capacity) {
      char buffer[kBufferSize];
      memset(buffer, kSentinel, sizeof buffer);
      int32_t length = -1;
      const int32_t status =
          halvex_note_name(cases[c].note, -1, 0, buffer, capacity, &length);
      const int32_t expected = capacity > size ? HALVEX_OK : HALVEX_E_BUFFER;
      CHECK(status == expected, "note %d, capacity %d: %s", (int)cases[c].note,
            (int)capacity, halvex_status_name(status));
      CHECK(length == size, "note %d, capacity %d: length %d",
            (int)cases[c].note, (int)capacity, (int)length);
      const int32_t written = status == HALVEX_OK ? size + 1 : 0;
      if (status == HALVEX_OK) {
        CHECK(memcmp(buffer, translated, (size_t)size + 1) == 0,
              "note %d, capacity %d: '%s'", (int)cases[c].note, (int)capacity,
              buffer);
      }
      for (int32_t i = written; i < kBufferSize; ++i) {
        CHECK(buffer[i] == kSentinel,
              "note %d, capacity %d: byte %d was written", (int)cases[c].note,
              (int)capacity, (int)i);
      }
    }
  }
  helper_clear_translations();
  return check_result();
}
