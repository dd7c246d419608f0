/* Text out around the capacity where writing stops needing a count first,
   with text of three-byte characters only (a translated letter), which fill
   a buffer fastest: the bytes past the capacity stay as they were, and the
   status and length are right at every capacity. */

#include <stdint.h>
#include <string.h>

#include "c_check.h"
#include "cxx_helper.h"

enum { kSentinel = 0x5A, kBufferSize = 32 };

int main(void) {
  /* D, without an octave number: three characters, nine bytes. */
  static const char translated[] = "\xE3\x83\x89\xE3\x83\xAC\xE3\x83\x9F";
  CHECK(helper_install_translations(
            "$$$/halvex/MusicalNotes/D=\xE3\x83\x89\xE3\x83\xAC\xE3\x83\x9F\n"),
        "the translation was refused");
  const int32_t size = (int32_t)strlen(translated);
  for (int32_t capacity = 0; capacity <= 2 * size; ++capacity) {
    char buffer[kBufferSize];
    memset(buffer, kSentinel, sizeof buffer);
    int32_t length = -1;
    const int32_t status =
        halvex_note_name(5, -1, 0, buffer, capacity, &length);
    const int32_t expected = capacity > size ? HALVEX_OK : HALVEX_E_BUFFER;
    CHECK(status == expected, "capacity %d: %s", (int)capacity,
          halvex_status_name(status));
    CHECK(length == size, "capacity %d: length %d", (int)capacity, (int)length);
    const int32_t written = status == HALVEX_OK ? size + 1 : 0;
    if (status == HALVEX_OK) {
      CHECK(memcmp(buffer, translated, (size_t)size + 1) == 0,
            "capacity %d: '%s'", (int)capacity, buffer);
    }
    for (int32_t i = written; i < kBufferSize; ++i) {
      CHECK(buffer[i] == kSentinel, "capacity %d: byte %d was written",
            (int)capacity, (int)i);
    }
  }
  helper_clear_translations();
  return check_result();
}
