/* A subscribe whose allocations fail one after another, each in its own
   attempt: every failed attempt answers HALVEX_E_NO_MEMORY, sets no token,
   never runs the release and keeps nothing that a report would call; the
   first attempt that succeeds behaves as any subscription. */

#include <stdint.h>

#include "c_check.h"
#include "failing_new.h"

enum { kMostSteps = 200 };

static int calls;
static int releases;

static void on_state(int32_t state, void* user) {
  (void)state;
  ++*(int*)user;
}

static void on_release(void* user) {
  (void)user;
  ++releases;
}

int main(void) {
  int failed_steps = 0;
  uint64_t token = 0;
  for (uint64_t step = 1; step <= kMostSteps; ++step) {
    failing_new_fail_nth(step);
    const int32_t status =
        halvex_subscribe_app_state(on_state, &calls, on_release, &token);
    failing_new_fail_nth(0);
    if (status == HALVEX_OK) break;
    ++failed_steps;
    CHECK(status == HALVEX_E_NO_MEMORY, "allocation %u failing: %s",
          (unsigned)step, halvex_status_name(status));
    CHECK(token == 0, "allocation %u failing: a token was set", (unsigned)step);
    CHECK_STATUS(halvex_notify_app_state_changed(2), HALVEX_OK, "a report");
    CHECK(calls == 0, "allocation %u failing: the callback was kept",
          (unsigned)step);
    CHECK(releases == 0, "allocation %u failing: the release ran",
          (unsigned)step);
  }
  CHECK(failed_steps > 0, "no allocation to fail");
  CHECK(token != 0, "no subscription after %d failing steps", failed_steps);
  CHECK_STATUS(halvex_notify_app_state_changed(2), HALVEX_OK, "a report");
  CHECK(calls == 1, "%d calls after subscribing", calls);
  CHECK_STATUS(halvex_unsubscribe(token), HALVEX_OK, "unsubscribe");
  CHECK(releases == 1, "%d releases after unsubscribing", releases);
  return check_result();
}
