/* Native handlers through the C interface: every round trip, either letter
   case, misses, and input that is not UTF-8. */

#include <ctype.h>
#include <stdint.h>
#include <string.h>

#include "c_check.h"

/* Looks up native handlers by index, by id and by name, and compares the answers with a table of
   thirteen pairs. One pass expects success and sends each row's strings through both lookups. The
   other is mostly refusals and gives the same inputs to both lookups, since a good name is a bad
   id and the reverse. Answers arrive in a buffer and a length that the caller owns; a length set
   to -1 beforehand shows whether a call wrote it. */
enum { kBufferSize = 64 };

/* Row order matters: row i must be the handler that halvex_native_handler_id gives for index i.
   The count, 13, is also written out in check_round_trips and in the out-of-range indexes of
   check_misses, so adding a row means changing those too. */
static const struct {
  const char* name;
  const char* id;
} kHandlers[] = {
    {"ZeltAiff", "775C126D-5387-4AF8-AA44-2209D40B102A"},
    {"ZeltApe", "071DA83C-BAA2-46FF-992A-C70AD80231F3"},
    {"ZeltAT", "345FFA79-2BDA-42DD-844B-CA7D18FF7A26"},
    {"Quon", "C2254BC4-85B8-428C-8160-E74C5E8C7A5B"},
    {"Sorel", "4DC9F8D1-353D-431D-8651-79507B3ED9AA"},
    {"Fernbridge", "8DCE4400-7F61-4423-8009-5AD4F2570D18"},
    {"ZeltLSF", "CAF0F3DE-96BE-4E2F-85A7-AC6E61310FCB"},
    {"ZeltMF", "AC69A2ED-8AA1-41ED-A952-79F6C155ACAF"},
    {"ZeltMP2", "08E931A6-B7EE-4F0C-8EFA-213C25E9C6DC"},
    {"ZeltMP3", "EA4740A7-E67E-4070-BED8-3BD3727779DB"},
    {"ZeltQT", "01914214-F044-47F7-A43B-5E98267FAFD0"},
    {"ZeltTwoLame", "21FD2336-DCA3-4600-B32D-A51AC5FB3E67"},
    {"ZeltWav", "60DF8553-00C8-4FD7-8A07-6F25E30AB79C"},
};

/* The length must leave out the terminating zero: "Quon" has to come back with 4, and an id with
   36. */
static void check_answer(int32_t status, const char* buffer, int32_t length,
                         const char* expected, const char* what,
                         const char* input) {
  CHECK(status == HALVEX_OK, "%s of '%s': %s", what, input,
        halvex_status_name(status));
  /* After a failed call the buffer may be uninitialized or hold the previous answer, so its text
     is not compared. */
  if (status != HALVEX_OK) return;
  CHECK(strcmp(buffer, expected) == 0 && length == (int32_t)strlen(expected),
        "%s of '%s': '%s', not '%s'", what, input, buffer, expected);
}

static void check_round_trips(void) {
  for (int32_t index = 0; index < 13; ++index) {
    char buffer[kBufferSize];
    int32_t length = -1;
    const char* const name = kHandlers[index].name;
    const char* const id = kHandlers[index].id;
    int32_t status =
        halvex_native_handler_id(index, buffer, kBufferSize, &length);
    check_answer(status, buffer, length, id, "native id", name);
    status = halvex_handler_name_from_id(id, buffer, kBufferSize, &length);
    check_answer(status, buffer, length, name, "name", id);
    char lower[kBufferSize];
    /* The <= copies the terminating zero as well: an id of 36 characters takes 37 steps, and
       without the last one `lower` would not be a string. */
    for (size_t i = 0; i <= strlen(id); ++i) {
      /* tolower is defined only for EOF and values that fit an unsigned char, hence the cast;
         digits and hyphens pass through unchanged. */
      lower[i] = (char)tolower((unsigned char)id[i]);
    }
    /* Ids match in either letter case, while names do not: "zeltwav" is a miss in check_misses. */
    status = halvex_handler_name_from_id(lower, buffer, kBufferSize, &length);
    check_answer(status, buffer, length, name, "name", lower);
    status = halvex_handler_id_from_name(name, buffer, kBufferSize, &length);
    check_answer(status, buffer, length, id, "id", name);
  }
}

static void check_misses(void) {
  /* Only two rows succeed, each in one direction: "ZeltWav" as a name and its id as an id. Several
     others are near misses of that pair, so a lookup that trims spaces, drops braces or matches
     prefixes would fail here. */
  static const struct {
    const char* input;
    int32_t name_status; /* as an id given to halvex_handler_name_from_id */
    int32_t id_status;   /* as a name given to halvex_handler_id_from_name */
  } cases[] = {
      {"", HALVEX_E_NOT_FOUND, HALVEX_E_NOT_FOUND},
      {"ZeltWav", HALVEX_E_NOT_FOUND, HALVEX_OK},
      {"zeltwav", HALVEX_E_NOT_FOUND, HALVEX_E_NOT_FOUND},
      {"ZeltWav ", HALVEX_E_NOT_FOUND, HALVEX_E_NOT_FOUND},
      {"60DF8553-00C8-4FD7-8A07-6F25E30AB79C", HALVEX_OK, HALVEX_E_NOT_FOUND},
      {"{60DF8553-00C8-4FD7-8A07-6F25E30AB79C}", HALVEX_E_NOT_FOUND,
       HALVEX_E_NOT_FOUND},
      {"60DF8553-00C8-4FD7-8A07-6F25E30AB79D", HALVEX_E_NOT_FOUND,
       HALVEX_E_NOT_FOUND},
      {"Z\xC3\xA9ltWav", HALVEX_E_NOT_FOUND, HALVEX_E_NOT_FOUND},
      {"ZeltWa", HALVEX_E_NOT_FOUND, HALVEX_E_NOT_FOUND},
      {"ZeltTwoLameZeltWav", HALVEX_E_NOT_FOUND, HALVEX_E_NOT_FOUND},
      /* A handler's id but for one control character, which turns into its
         hyphen or digit when bit 5 is set: at the first hyphen, at the
         start and at the end. */
      {"60DF8553\r00C8-4FD7-8A07-6F25E30AB79C", HALVEX_E_NOT_FOUND,
       HALVEX_E_NOT_FOUND},
      {"\x16"
       "0DF8553-00C8-4FD7-8A07-6F25E30AB79C",
       HALVEX_E_NOT_FOUND, HALVEX_E_NOT_FOUND},
      {"60DF8553-00C8-4FD7-8A07-6F25E30AB7\x19"
       "C",
       HALVEX_E_NOT_FOUND, HALVEX_E_NOT_FOUND},
      /* Not UTF-8: a stray continuation byte, a lead byte without its
         continuation, overlong forms, a surrogate, a code point above
         U+10FFFF, a cut sequence at the end. */
      {"Zelt\x80Wav", HALVEX_E_ARGUMENT, HALVEX_E_ARGUMENT},
      {"Zelt\xC3(Wav", HALVEX_E_ARGUMENT, HALVEX_E_ARGUMENT},
      {"\xC0\xAF", HALVEX_E_ARGUMENT, HALVEX_E_ARGUMENT},
      {"\xE0\x80\xAF", HALVEX_E_ARGUMENT, HALVEX_E_ARGUMENT},
      {"\xED\xA0\x80", HALVEX_E_ARGUMENT, HALVEX_E_ARGUMENT},
      {"\xF4\x90\x80\x80", HALVEX_E_ARGUMENT, HALVEX_E_ARGUMENT},
      {"\xFF", HALVEX_E_ARGUMENT, HALVEX_E_ARGUMENT},
      {"ZeltWav\xE2\x99", HALVEX_E_ARGUMENT, HALVEX_E_ARGUMENT},
      /* Text long enough to be read in chunks of ASCII: valid and not, in
         the first chunk, a later one and after the last. */
      {"\xC3\xA9"
       "0DF8553-00C8-4FD7-8A07-6F25E30AB79C",
       HALVEX_E_NOT_FOUND, HALVEX_E_NOT_FOUND},
      {"60DF8553-00C8-4FD7-8A07-6F25E30AB79\xC3\xA9", HALVEX_E_NOT_FOUND,
       HALVEX_E_NOT_FOUND},
      {"\xFF"
       "0DF8553-00C8-4FD7-8A07-6F25E30AB79C",
       HALVEX_E_ARGUMENT, HALVEX_E_ARGUMENT},
      {"60DF8553-00C8-4FD7-\x80"
       "8A07-6F25E30AB79C",
       HALVEX_E_ARGUMENT, HALVEX_E_ARGUMENT},
      {"60DF8553-00C8-4FD7-8A07-6F25E30AB79\xC3", HALVEX_E_ARGUMENT,
       HALVEX_E_ARGUMENT},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    char buffer[kBufferSize];
    int32_t length = -1;
    CHECK_STATUS(halvex_handler_name_from_id(cases[i].input, buffer,
                                             kBufferSize, &length),
                 cases[i].name_status, "a name");
    CHECK_STATUS(halvex_handler_id_from_name(cases[i].input, buffer,
                                             kBufferSize, &length),
                 cases[i].id_status, "an id");
    /* A row that succeeds in one direction has a real length by now, such as 36 for the id of
       "ZeltWav", so this covers only rows refused both ways. */
    if (cases[i].name_status != HALVEX_OK && cases[i].id_status != HALVEX_OK) {
      CHECK(length == -1, "case %u: a length was given for a miss",
            (unsigned)i);
    }
  }
  char buffer[kBufferSize];
  /* Not reset below: one -1 stands guard over the six refused calls that follow, four by index and
     two with null. */
  int32_t length = -1;
  static const int32_t outside[] = {-1, 13, INT32_MIN, INT32_MAX};
  for (size_t i = 0; i < sizeof outside / sizeof outside[0]; ++i) {
    CHECK_STATUS(
        halvex_native_handler_id(outside[i], buffer, kBufferSize, &length),
        HALVEX_E_ARGUMENT, "an index outside 0 to 12");
  }
  /* Null is an argument error, unlike the empty string, which is valid text that no handler has. */
  CHECK_STATUS(halvex_handler_name_from_id(NULL, buffer, kBufferSize, &length),
               HALVEX_E_ARGUMENT, "a null id");
  CHECK_STATUS(halvex_handler_id_from_name(NULL, buffer, kBufferSize, &length),
               HALVEX_E_ARGUMENT, "a null name");
  CHECK(length == -1, "a length was given for a refused call");
}

int main(void) {
  check_round_trips();
  check_misses();
  return check_result();
}
