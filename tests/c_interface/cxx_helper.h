#ifndef HALVEX_TESTS_C_INTERFACE_CXX_HELPER_H_
#define HALVEX_TESTS_C_INTERFACE_CXX_HELPER_H_

/* What the C tests cannot do in C: reach the C++ interface and the core
   library's test controls. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Installs translations through the core library's Localizer; 1 on
   success. */
int helper_install_translations(const char* lines);
void helper_clear_translations(void);

/* The Windows version that the sharp sign is decided by; 0 where the
   running system decides it and the call changes nothing. */
int helper_report_windows_version(uint32_t major, uint32_t minor);

/* How a C++ slot connected by helper_connect_cxx_state_slot behaves. */
enum helper_slot_kind {
  HELPER_SLOT_COUNTS,          /* counts its calls */
  HELPER_SLOT_THROWS,          /* counts, then throws std::runtime_error */
  HELPER_SLOT_THROWS_NO_MEMORY /* counts, then throws std::bad_alloc */
};
/* Connects a C++ slot at the back of the state signal, or of the activated
   one. Each call adds one to the helper's count. */
void helper_connect_cxx_state_slot(enum helper_slot_kind kind);
void helper_connect_cxx_activated_slot(enum helper_slot_kind kind);
int helper_cxx_slot_calls(void);
void helper_disconnect_cxx_slots(void);

/* The state as the C++ interface reports it, and a C++ report. */
int helper_cxx_is_event_loop_running(void);
void helper_cxx_notify_app_state_changed(int32_t state);

/* The state change trace: off, on into a sink that counts the lines, or
   on with a trace that throws. */
enum helper_trace_mode {
  HELPER_TRACE_OFF,
  HELPER_TRACE_ON,
  HELPER_TRACE_THROWS
};
void helper_set_state_trace(enum helper_trace_mode mode);
int helper_traced_lines(void);

/* The core library's allocator: the n-th allocation from now fails (0
   cancels); allocations counted from now; every control undone. */
void helper_fail_nth_allocation(uint64_t n);
void helper_count_allocations(int on);
uint64_t helper_counted_allocations(void);
void helper_reset_controls(void);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* HALVEX_TESTS_C_INTERFACE_CXX_HELPER_H_ */
