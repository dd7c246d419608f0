/* The text-out rules, alike for every function that answers text: an exact
   buffer, one byte short, a size query, a null length, bad capacities. */

#include <stdint.h>
#include <string.h>

#include "c_check.h"

/* Small adapters fix the leading arguments of each text function, so functions with different
   parameters can be called through one pointer type. main pairs each adapter with its expected
   text and runs it through one table of buffer and capacity cases. The buffer is filled with a
   sentinel byte before each call, so the checks can tell what was written as well as what was
   answered. */
typedef int32_t (*text_call)(char* buffer, int32_t capacity, int32_t* length);

static int32_t note_name_a_sharp_4(char* buffer, int32_t capacity,
                                   int32_t* length) {
  return halvex_note_name(1, 4, 0, buffer, capacity, length);
}

static int32_t handler_id_12(char* buffer, int32_t capacity, int32_t* length) {
  return halvex_native_handler_id(12, buffer, capacity, length);
}

/* The same id as handler_id_12 expects, in lower case: the lookup must not depend on the case of
   the letters. */
static int32_t name_of_lower_case_id(char* buffer, int32_t capacity,
                                     int32_t* length) {
  return halvex_handler_name_from_id("60df8553-00c8-4fd7-8a07-6f25e30ab79c",
                                     buffer, capacity, length);
}

static int32_t id_of_zelt_two_lame(char* buffer, int32_t capacity,
                                   int32_t* length) {
  return halvex_handler_id_from_name("ZeltTwoLame", buffer, capacity, length);
}

enum { kSentinel = 0x5A, kBufferSize = 64 };

/* Needs the whole buffer filled with the sentinel beforehand, as it reads all kBufferSize bytes. */
static int untouched(const char* buffer) {
  for (int i = 0; i < kBufferSize; ++i) {
    if (buffer[i] != kSentinel) return 0;
  }
  return 1;
}

int main(void) {
  /* The sign changes the size that the cases are built on: 8 bytes with the sharp sign, 6 with
     '#'. */
  const char* const a_sharp =
      halvex_supports_sharp_symbol() ? "A\xE2\x99\xAF/Bb4" : "A#/Bb4";
  const struct {
    const char* label;
    text_call call;
    const char* expected;
  } answers[] = {
      {"note name", note_name_a_sharp_4, a_sharp},
      {"native handler id", handler_id_12,
       "60DF8553-00C8-4FD7-8A07-6F25E30AB79C"},
      {"handler name", name_of_lower_case_id, "ZeltWav"},
      {"handler id", id_of_zelt_two_lame,
       "21FD2336-DCA3-4600-B32D-A51AC5FB3E67"},
  };
  for (size_t a = 0; a < sizeof answers / sizeof answers[0]; ++a) {
    const int32_t size = (int32_t)strlen(answers[a].expected);
    /* Built anew for each answer because the capacities follow from its size, which leaves out the
       zero. For "A#/Bb4" the size is 6, so capacity 7 is exact and 6 is one short. */
    const struct {
      const char* label;
      int null_buffer;
      int32_t capacity;
      int with_length;
      int32_t status;
    } cases[] = {
        {"exact", 0, size + 1, 1, HALVEX_OK},
        {"roomy", 0, kBufferSize, 1, HALVEX_OK},
        {"exact, no length", 0, size + 1, 0, HALVEX_OK},
        {"one short", 0, size, 1, HALVEX_E_BUFFER},
        {"one short, no length", 0, size, 0, HALVEX_E_BUFFER},
        {"size query", 1, 0, 1, HALVEX_E_BUFFER},
        {"capacity 0 with a buffer", 0, 0, 1, HALVEX_E_BUFFER},
        {"capacity 1", 0, 1, 1, HALVEX_E_BUFFER},
        {"negative capacity", 0, -1, 1, HALVEX_E_ARGUMENT},
        {"null buffer with room", 1, kBufferSize, 1, HALVEX_E_ARGUMENT},
    };
    for (size_t c = 0; c < sizeof cases / sizeof cases[0]; ++c) {
      char buffer[kBufferSize];
      memset(buffer, kSentinel, sizeof buffer);
      /* A value that no right answer gives, so a length left alone can be told from one written. */
      int32_t length = -7;
      const int32_t status = answers[a].call(
          cases[c].null_buffer ? NULL : buffer, cases[c].capacity,
          cases[c].with_length ? &length : NULL);
      CHECK(status == cases[c].status, "%s, %s: %s", answers[a].label,
            cases[c].label, halvex_status_name(status));
      /* A buffer too small still counts as an answer, since the length then tells the caller what
         to allocate: that many bytes and one for the zero. Bad arguments leave the length as it
         was. */
      const int answered =
          cases[c].status == HALVEX_OK || cases[c].status == HALVEX_E_BUFFER;
      const int32_t expected_length =
          answered && cases[c].with_length ? size : -7;
      CHECK(length == expected_length, "%s, %s: length %d", answers[a].label,
            cases[c].label, (int)length);
      if (cases[c].status == HALVEX_OK) {
        CHECK(strcmp(buffer, answers[a].expected) == 0, "%s, %s: '%s'",
              answers[a].label, cases[c].label, buffer);
        /* Stays inside the buffer because the longest text, an id of 36 characters, is well below
           kBufferSize. */
        CHECK(buffer[size + 1] == kSentinel, "%s, %s: wrote past the zero",
              answers[a].label, cases[c].label);
      } else {
        /* Too little room must not leave a cut-off text, nor even a zero at the start. */
        CHECK(untouched(buffer), "%s, %s: the buffer was written",
              answers[a].label, cases[c].label);
      }
    }
  }
  return check_result();
}
