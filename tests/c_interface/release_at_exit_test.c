/* A subscription still in place when the process ends: the library
   disconnects it and its release runs before the library's code is gone,
   except where Windows ends the process, which runs no release. CTest looks
   for the release's line on standard output. */

#include <stdio.h>

#include "c_check.h"

static void on_state(int32_t state, void* user) {
  (void)state;
  ++*(int*)user;
}

static void release_at_exit(void* user) {
  printf("released at exit after %d calls\n", *(int*)user);
  fflush(stdout);
}

static int calls;

int main(void) {
  uint64_t token = 0;
  CHECK_STATUS(
      halvex_subscribe_app_state(on_state, &calls, release_at_exit, &token),
      HALVEX_OK, "subscribe");
  CHECK_STATUS(halvex_notify_app_state_changed(1), HALVEX_OK, "a report");
  return check_result();
}
