/* The UTF-8 check of text in, at its edges: the smallest and largest scalar
   of each length, both sides of the surrogates, and the near misses around
   them. Valid text that names no handler is a miss; anything else is
   refused. */

#include <stdint.h>

#include "c_check.h"

/* Sends each row through both lookups and expects the same status from each. A row that passes the
   text check goes on to a lookup that finds nothing, so HALVEX_E_NOT_FOUND shows that the bytes
   were accepted. */
int main(void) {
  /* The near misses decode to a value but break a rule about it. E0 9F BF carries the bits 0, 1F
     and 3F, which make 7FF, a scalar that fits in two bytes, so the form of three is refused. */
  static const struct {
    const char* label;
    const char* input;
    int32_t status;
  } cases[] = {
      {"U+0080, the smallest of two bytes", "\xC2\x80", HALVEX_E_NOT_FOUND},
      {"U+07FF, the largest of two bytes", "\xDF\xBF", HALVEX_E_NOT_FOUND},
      {"U+0800, the smallest of three bytes", "\xE0\xA0\x80",
       HALVEX_E_NOT_FOUND},
      {"U+D7FF, below the surrogates", "\xED\x9F\xBF", HALVEX_E_NOT_FOUND},
      {"U+E000, above the surrogates", "\xEE\x80\x80", HALVEX_E_NOT_FOUND},
      {"U+FFFF, the largest of three bytes", "\xEF\xBF\xBF",
       HALVEX_E_NOT_FOUND},
      {"U+10000, the smallest of four bytes", "\xF0\x90\x80\x80",
       HALVEX_E_NOT_FOUND},
      {"U+10FFFF, the largest scalar", "\xF4\x8F\xBF\xBF", HALVEX_E_NOT_FOUND},
      {"U+007F as two bytes", "\xC1\xBF", HALVEX_E_ARGUMENT},
      {"U+07FF as three bytes", "\xE0\x9F\xBF", HALVEX_E_ARGUMENT},
      {"U+FFFF as four bytes", "\xF0\x8F\xBF\xBF", HALVEX_E_ARGUMENT},
      {"U+D800, the first surrogate", "\xED\xA0\x80", HALVEX_E_ARGUMENT},
      {"U+DFFF, the last surrogate", "\xED\xBF\xBF", HALVEX_E_ARGUMENT},
      {"U+110000, above the scalars", "\xF4\x90\x80\x80", HALVEX_E_ARGUMENT},
      {"a lead byte above F4", "\xF5\x80\x80\x80", HALVEX_E_ARGUMENT},
      {"a lead byte where a continuation belongs", "\xC3\xC3",
       HALVEX_E_ARGUMENT},
      {"a lead byte inside a sequence of three", "\xE2\xE2\x99",
       HALVEX_E_ARGUMENT},
      {"a sequence of four cut short", "\xF0\x90\x80", HALVEX_E_ARGUMENT},
      {"a stray continuation byte", "\x80", HALVEX_E_ARGUMENT},
  };
  /* The bound comes from the array itself, so a new row is run without a change here. */
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    char buffer[64];
    /* Only the status is compared. The buffer is left unset and is not read, since no row should
       find a handler. */
    CHECK(halvex_handler_id_from_name(cases[i].input, buffer, sizeof buffer,
                                      NULL) == cases[i].status,
          "%s, as a name", cases[i].label);
    /* As an id, valid text that does not even have the shape of an id must still be a miss and not
       a bad argument. */
    CHECK(halvex_handler_name_from_id(cases[i].input, buffer, sizeof buffer,
                                      NULL) == cases[i].status,
          "%s, as an id", cases[i].label);
  }
  return check_result();
}
