/* Builds against an installed Halvex as a C host would, with the C
   interface's header alone. */

#include <stdio.h>
#include <string.h>

#include <halvex/halvex_c.h>

/* Kept at file scope because main subscribes with a NULL user pointer, so the callback has nowhere
   else to count. */
static int reports;

static void on_state(int32_t state, void* user) {
  (void)state;
  (void)user;
  ++reports;
}

int main(void) {
  uint64_t token = 0;
  /* The order matters: subscribe, report, unsubscribe, then read the count. The && chain stops at
     the first failure, so nothing after a failed step runs. */
  int passed = halvex_abi_version() == HALVEX_C_ABI_VERSION &&
               halvex_subscribe_app_state(on_state, NULL, NULL, &token) ==
                   HALVEX_OK &&
               halvex_notify_app_state_changed(2) == HALVEX_OK &&
               halvex_is_event_loop_running() == 1 &&
               halvex_unsubscribe(token) == HALVEX_OK && reports == 1;

  int32_t octave = 0;
  /* 440 Hz gives note 0 of octave 4, so notes count up from A and note 1 below is A sharp or B
     flat. */
  passed = passed && halvex_note_from_frequency(440.0f, &octave) == 0 &&
           octave == 4;

  /* Starts as an empty string so that the final printf has terminated text even when an earlier
     failure skips the call that fills it. */
  char name[32] = "";
  int32_t length = 0;
  passed = passed && halvex_note_name(1, 4, 0, name, sizeof name, &length) ==
                         HALVEX_OK;
  /* U+266F is E2 99 AF in UTF-8. */
  const char* expected =
      halvex_supports_sharp_symbol() ? "A\xE2\x99\xAF/Bb4" : "A#/Bb4";
  /* Compares the bytes, so the sharp sign must arrive as its three UTF-8 bytes. */
  passed = passed && strcmp(name, expected) == 0;

  char handler[40] = "";
  passed = passed &&
           halvex_handler_name_from_id("60DF8553-00C8-4FD7-8A07-6F25E30AB79C",
                                       handler, sizeof handler,
                                       NULL) == HALVEX_OK &&
           strcmp(handler, "ZeltWav") == 0;

  printf("C consumer: %s, note 1 of octave 4 is %s, handler %s\n",
         passed ? "ok" : "FAILED", name, handler);
  return passed ? 0 : 1;
}
