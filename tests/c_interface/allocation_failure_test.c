/* The first call of each function, which builds what later calls reuse,
   with each of its core library allocations failing in turn: every failure
   is a status, the buffer stays unwritten, and once nothing fails the answer
   is right. Its own process, so that the first calls really are first. */

#include <stdint.h>
#include <string.h>

#include "c_check.h"
#include "cxx_helper.h"

typedef int32_t (*text_call)(char* buffer, int32_t capacity, int32_t* length);

static int32_t long_note_name(char* buffer, int32_t capacity, int32_t* length) {
  /* The second argument is INT32_MAX, and the expected name ends in 2147483648, one more: the sum
     does not fit an int32_t. */
  return halvex_note_name(4, 2147483647, 0, buffer, capacity, length);
}

static int32_t native_id(char* buffer, int32_t capacity, int32_t* length) {
  return halvex_native_handler_id(11, buffer, capacity, length);
}

static int32_t name_from_id(char* buffer, int32_t capacity, int32_t* length) {
  /* The id that main expects from native_id, here in lower case, so the lookup has to accept
     either case. */
  return halvex_handler_name_from_id("21fd2336-dca3-4600-b32d-a51ac5fb3e67",
                                     buffer, capacity, length);
}

static int32_t id_from_name(char* buffer, int32_t capacity, int32_t* length) {
  return halvex_handler_id_from_name("Fernbridge", buffer, capacity, length);
}

/* kMostSteps bounds the search, so a call that never succeeds ends in a failed check and not in an
   endless loop. */
enum { kSentinel = 0x5A, kBufferSize = 64, kMostSteps = 1000 };

int main(void) {
  /* Must come before the first note name is asked for, since that call builds what later ones
     reuse. */
  CHECK(helper_install_translations(
            "$$$/halvex/MusicalNotes/C=Do, a translation longer than any "
            "short string\n"
            "$$$/halvex/MusicalNotes/D=R\xC3\xA9, another long translation\n"),
        "the translations were refused");
  const char* const sharp =
      halvex_supports_sharp_symbol() ? "\xE2\x99\xAF" : "#";
  /* The expected name takes up to 90 bytes and its terminator, with a three-byte sharp sign: too
     long for kBufferSize, well within twice that. */
  char long_name[kBufferSize * 2];
  strcpy(long_name, "Do, a translation longer than any short string");
  strcat(long_name, sharp);
  strcat(long_name, "/R\xC3\xA9, another long translationb2147483648");

  const struct {
    const char* label;
    text_call call;
    const char* expected;
  } cases[] = {
      {"note name", long_note_name, long_name},
      {"name from id", name_from_id, "ZeltTwoLame"},
      {"id from name", id_from_name, "8DCE4400-7F61-4423-8009-5AD4F2570D18"},
  };
  for (size_t c = 0; c < sizeof cases / sizeof cases[0]; ++c) {
    int failed_steps = 0;
    int answered = 0;
    /* Each step lets one more allocation through. A call that needs three, and keeps nothing from
       its failed tries, fails at steps 1, 2 and 3 and answers at step 4. */
    for (uint64_t step = 1; step <= kMostSteps && !answered; ++step) {
      char buffer[kBufferSize * 2];
      /* Known contents in the buffer and in `length` are what later shows that a failing call
         wrote neither. */
      memset(buffer, kSentinel, sizeof buffer);
      int32_t length = -1;
      helper_count_allocations(1);
      helper_fail_nth_allocation(step);
      const int32_t status = cases[c].call(buffer, sizeof buffer, &length);
      /* Read before the reset, which undoes the count along with the planned failure. */
      const uint64_t allocations = helper_counted_allocations();
      helper_reset_controls();
      if (status == HALVEX_OK) {
        answered = 1;
        /* An answer at step 4 may have made three allocations at most; a fourth would have been
           the failing one, and its failure would have been swallowed. */
        CHECK(allocations < step, "%s: answered although allocation %u failed",
              cases[c].label, (unsigned)step);
        CHECK(strcmp(buffer, cases[c].expected) == 0, "%s: '%s', not '%s'",
              cases[c].label, buffer, cases[c].expected);
      } else {
        ++failed_steps;
        CHECK(status == HALVEX_E_NO_MEMORY, "%s, allocation %u failing: %s",
              cases[c].label, (unsigned)step, halvex_status_name(status));
        CHECK(length == -1 && buffer[0] == kSentinel,
              "%s, allocation %u failing: an answer was written",
              cases[c].label, (unsigned)step);
      }
    }
    CHECK(answered, "%s: no answer after %d failing steps", cases[c].label,
          failed_steps);
    /* An answer at step 1 would mean that the call allocated nothing, and so that no failure was
       ever tried. */
    CHECK(failed_steps > 0, "%s: no allocation to fail", cases[c].label);
  }

  /* The id is written from the GUID's fields, with nothing to allocate. */
  char buffer[kBufferSize];
  helper_count_allocations(1);
  /* Also covers a null `length`; the 36 characters of the id and the terminator fit the buffer. */
  const int32_t status = native_id(buffer, sizeof buffer, NULL);
  const uint64_t allocations = helper_counted_allocations();
  helper_reset_controls();
  CHECK(status == HALVEX_OK &&
            strcmp(buffer, "21FD2336-DCA3-4600-B32D-A51AC5FB3E67") == 0,
        "native handler id: %s", halvex_status_name(status));
  CHECK(allocations == 0, "native handler id: %u allocations",
        (unsigned)allocations);
  return check_result();
}
