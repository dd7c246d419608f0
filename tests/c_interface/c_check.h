/*
 * CHECK counts a false condition and carries on, so one run can report several failures;
 * CHECK_STATUS goes through it, and a test's main ends by returning check_result(), which turns
 * the count into the exit status.
 */
#ifndef HALVEX_TESTS_C_INTERFACE_C_CHECK_H_
#define HALVEX_TESTS_C_INTERFACE_C_CHECK_H_

/* Checks for the C tests: each failure is printed with its place, and the
   program's status says whether any failed. */

#include <stdio.h>
#include <string.h>

#include <halvex/halvex_c.h>

static int check_failures;

/* The message arguments are evaluated only on failure. The do-while makes the macro one statement,
   usable in an if without braces. */
#define CHECK(condition, ...)                                                 \
  do {                                                                        \
    if (!(condition)) {                                                       \
      ++check_failures;                                                       \
      fprintf(stderr, "%s:%d: failed: %s: ", __FILE__, __LINE__, #condition); \
      fprintf(stderr, __VA_ARGS__);                                           \
      fputc('\n', stderr);                                                    \
    }                                                                         \
  } while (0)

/* Keeps the status in a local, so that `call` runs once although the status is used twice. */
#define CHECK_STATUS(call, expected, what)                                  \
  do {                                                                      \
    const int32_t check_status_ = (call);                                   \
    CHECK(check_status_ == (expected), "%s: %s, not %s", (what),            \
          halvex_status_name(check_status_), halvex_status_name(expected)); \
  } while (0)

static int check_result(void) {
  if (check_failures != 0) {
    fprintf(stderr, "%d checks failed\n", check_failures);
    /* Not the count itself: where an exit status keeps only eight bits, 256 failures would read as
       0. */
    return 1;
  }
  printf("all checks passed\n");
  return 0;
}

#endif /* HALVEX_TESTS_C_INTERFACE_C_CHECK_H_ */
