/* A host as an MSVC toolchain builds one: no C runtime, kernel32 alone, an
 * entry point of its own. It calls every function of the C interface and
 * checks the answers: exit status 0, or a line on standard output for each
 * failure and exit status 1. */
#include <halvex/halvex_c.h>

/* The host declares by hand what it needs of kernel32. The conversion of -11 wraps modulo 2^32 to
   4294967285. */
#define STD_OUTPUT_HANDLE ((uint32_t)-11)

/* The __stdcall convention and the widths have to match kernel32's own: uint32_t takes the place
   of DWORD and void* that of HANDLE. */
__declspec(dllimport) void* __stdcall GetStdHandle(uint32_t which);
__declspec(dllimport) int __stdcall WriteFile(void* file, const void* data,
                                              uint32_t size, uint32_t* written,
                                              void* overlapped);
/* Marked noreturn so that host_main, which has no caller to go back to, may end with it. */
__declspec(dllimport) __declspec(noreturn) void __stdcall ExitProcess(
    uint32_t code);

/* The compiler refers to it once floating point is used; a C runtime would
 * define it. */
int _fltused;

/* Zero at the start, as static storage is. Both expect and print raise it, and host_main turns it
   into the exit status. */
static int failures;

/* Does the work of strlen, which would come from the C runtime. The text must end in a zero byte. */
static size_t text_length(const char* text) {
  size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

static int text_equal(const char* left, const char* right) {
  /* The loop stops at the first difference or at the end of left, and the units found there
     decide. For "ab" and "abc" it stops at i = 2, where '\0' against 'c' gives 0. Neither text is
     read past its terminator. */
  size_t i = 0;
  for (; left[i] != '\0' && left[i] == right[i]; ++i) {
  }
  return left[i] == right[i];
}

static void print(const char* text) {
  /* Left unset because || reads it only after WriteFile has reported success. */
  uint32_t written;
  void* out = GetStdHandle(STD_OUTPUT_HANDLE);
  /* A failed write still counts: the run must not pass in silence. */
  if (!WriteFile(out, text, (uint32_t)text_length(text), &written, NULL) ||
      written != text_length(text)) {
    ++failures;
  }
}

/* Goes on after a failure, so that one run names every check that went wrong. */
static void expect(int condition, const char* what) {
  if (condition) return;
  ++failures;
  print("FAILED: ");
  print(what);
  print("\r\n");
}

/* The status and length as the call left them: read after it returned. */
static void expect_text(int32_t status, const char* buffer, int32_t length,
                        const char* expected, const char* what) {
  /* The length leaves out the terminating zero. The order of the && matters: the buffer is
     compared only once the status is HALVEX_OK, since the callers' buffers start out
     uninitialised. */
  expect(status == HALVEX_OK && length == (int32_t)text_length(expected) &&
             text_equal(buffer, expected),
         what);
}

/* What the callbacks of one subscription have seen. Its address travels as the user pointer, and
   it lives on the stack of check_lifecycle, so both subscriptions have to end before that function
   returns. */
struct subscription {
  int32_t last_value;
  int32_t calls;
  int32_t releases;
};

static void on_value(int32_t value, void* user) {
  struct subscription* subscription = user;
  subscription->last_value = value;
  ++subscription->calls;
}

/* Counts instead of setting a flag, so that a second release of the same subscription would show
   as 2. */
static void on_release(void* user) { ++((struct subscription*)user)->releases; }

static void check_versions(void) {
  /* The macro is compiled into this host while the function answers from the library, so a pair
     that does not belong together shows up here. */
  expect(halvex_abi_version() == HALVEX_C_ABI_VERSION, "halvex_abi_version");
  expect(text_equal(halvex_version(), HALVEX_EXPECTED_VERSION),
         "halvex_version");
  expect(text_equal(halvex_status_name(HALVEX_E_BUFFER), "HALVEX_E_BUFFER"),
         "halvex_status_name of HALVEX_E_BUFFER");
  expect(text_equal(halvex_status_name(42), "unknown status"),
         "halvex_status_name of 42");
}

static void check_lifecycle(void) {
  /* last_value starts at -1, which no notification below delivers, so a callback that never ran
     cannot look right. */
  struct subscription state = {-1, 0, 0};
  struct subscription activated = {-1, 0, 0};
  uint64_t state_token = 0;
  uint64_t activated_token = 0;
  expect(halvex_subscribe_app_state(on_value, &state, on_release,
                                    &state_token) == HALVEX_OK,
         "halvex_subscribe_app_state");
  expect(halvex_subscribe_app_activated(on_value, &activated, on_release,
                                        &activated_token) == HALVEX_OK,
         "halvex_subscribe_app_activated");
  expect(state_token != activated_token, "two subscriptions, one token");

  /* The predicates below answer for the state notified last, so they have to follow this call and
     precede the change to state 5. */
  expect(halvex_notify_app_state_changed(2) == HALVEX_OK,
         "halvex_notify_app_state_changed(2)");
  expect(state.calls == 1 && state.last_value == 2, "state callback");
  expect(halvex_is_initialized() == 1, "halvex_is_initialized in state 2");
  expect(halvex_is_event_loop_running() == 1,
         "halvex_is_event_loop_running in state 2");
  expect(halvex_will_terminate() == 0, "halvex_will_terminate in state 2");
  expect(halvex_is_terminating() == 0, "halvex_is_terminating in state 2");

  expect(halvex_notify_app_activated(7) == HALVEX_OK,
         "halvex_notify_app_activated(7)");
  expect(activated.calls == 1 && activated.last_value == 1,
         "activated callback: nonzero arrives as 1");

  expect(halvex_unsubscribe(state_token) == HALVEX_OK, "halvex_unsubscribe");
  /* Read straight after the call: the release has to have run by the time halvex_unsubscribe
     returns. */
  expect(state.releases == 1, "release after halvex_unsubscribe");
  expect(halvex_unsubscribe(state_token) == HALVEX_E_NOT_FOUND,
         "halvex_unsubscribe of a token already unsubscribed");
  expect(halvex_unsubscribe(activated_token) == HALVEX_OK,
         "halvex_unsubscribe of the activation");
  /* Sent with both subscriptions gone: the call count must stay at 1, while the predicates still
     follow the new state. */
  expect(halvex_notify_app_state_changed(5) == HALVEX_OK,
         "halvex_notify_app_state_changed(5)");
  expect(state.calls == 1 && activated.releases == 1,
         "calls and releases after unsubscribing");
  expect(halvex_is_terminating() == 1 && halvex_will_terminate() == 1 &&
             halvex_is_initialized() == 0,
         "predicates in state 5");
}

static void check_notes(void) {
  char buffer[64];
  int32_t length = -1;
  int32_t octave = -1;
  /* The status is stored before expect_text is called. With the call written among the arguments,
     length could be read before the call had set it, as C leaves their order open. */
  int32_t status;
  /* The sharp sign takes three bytes in UTF-8, so this text is 8 bytes long with it and 6 with
     "#". */
  const char* sharp_pair =
      halvex_supports_sharp_symbol() == 1 ? "A\xE2\x99\xAF/Bb4" : "A#/Bb4";
  expect(halvex_note_from_frequency(440.0f, &octave) == 0 && octave == 4,
         "halvex_note_from_frequency(440)");
  expect(halvex_supports_flat_symbol() == 0, "halvex_supports_flat_symbol");
  /* Wine shows itself as Windows 7, which shows the sharp sign. */
  expect(halvex_supports_sharp_symbol() == 1, "halvex_supports_sharp_symbol");

  /* With no buffer the call still reports the length it needs, here 8 with the sharp sign. */
  expect(halvex_note_name(1, 4, 0, NULL, 0, &length) == HALVEX_E_BUFFER &&
             length == (int32_t)text_length(sharp_pair),
         "halvex_note_name asked for the length");
  /* One byte more than the reported length, for the terminating zero: the smallest buffer that can
     hold the answer. */
  status = halvex_note_name(1, 4, 0, buffer, length + 1, &length);
  expect_text(status, buffer, length, sharp_pair, "halvex_note_name(1, 4)");
  expect(halvex_note_name(13, 4, 0, buffer, 64, &length) == HALVEX_E_ARGUMENT,
         "halvex_note_name of note 13");
}

static void check_handlers(void) {
  static const char wav_id[] = "60DF8553-00C8-4FD7-8A07-6F25E30AB79C";
  char buffer[64];
  int32_t length = -1;
  int32_t status = halvex_native_handler_id(12, buffer, 64, &length);
  expect_text(status, buffer, length, wav_id, "halvex_native_handler_id(12)");
  /* The lower-case spelling must be accepted too, though the library writes its own GUIDs in upper
     case. */
  status = halvex_handler_name_from_id("60df8553-00c8-4fd7-8a07-6f25e30ab79c",
                                       buffer, 64, &length);
  expect_text(status, buffer, length, "ZeltWav", "halvex_handler_name_from_id");
  status = halvex_handler_id_from_name("ZeltWav", buffer, 64, &length);
  expect_text(status, buffer, length, wav_id, "halvex_handler_id_from_name");
  expect(halvex_handler_id_from_name("nothing", buffer, 64, &length) ==
             HALVEX_E_NOT_FOUND,
         "halvex_handler_id_from_name of an unknown name");
}

/* Stands where main would: without a C runtime nothing prepares the process before it or ends it
   afterwards. */
__declspec(noreturn) void __stdcall host_main(void) {
  check_versions();
  check_lifecycle();
  check_notes();
  check_handlers();
  if (failures == 0) print("every answer was right\r\n");
  /* failures is read again here because the print above may have raised it: if the closing message
     cannot be written, the exit status is 1. */
  ExitProcess(failures == 0 ? 0 : 1);
}
