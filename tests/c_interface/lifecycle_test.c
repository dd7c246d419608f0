/* The library's facts, the status names, and the lifecycle through the C
   interface: predicates, the state shared with C++, and reports whose trace
   or C++ slot throws. */

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <halvex/version.h>

#include "c_check.h"
#include "cxx_helper.h"

/* Sends state and activation reports through the C interface and checks the returned statuses, the
   predicates and what subscribed callbacks recorded. The callbacks write to file-level counters,
   so a check that counts calls sets them to zero before its reports. The stored state and the
   subscriptions outlive a single check. Each check that subscribes therefore unsubscribes before
   it ends, and the order in main matters, as check_throwing_slots starts from the state that
   check_shared_state leaves. */
static int state_calls;
static int32_t last_state = -100;

/* Subscriptions here pass a null user pointer, so results go to the file's counters, and two
   subscriptions of this function add to the same count. */
static void count_state(int32_t state, void* user) {
  (void)user;
  ++state_calls;
  last_state = state;
}

static int activated_calls;
static int32_t last_activated = -100;

static void count_activated(int32_t activated, void* user) {
  (void)user;
  ++activated_calls;
  last_activated = activated;
}

static void check_facts(void) {
  /* One side is compiled in from the header, the other comes from the library that is linked, so
     this fails when the two do not match. */
  CHECK(halvex_abi_version() == HALVEX_C_ABI_VERSION, "ABI version %u",
        (unsigned)halvex_abi_version());
  char version[32];
  snprintf(version, sizeof version, "%d.%d.%d", HALVEX_VERSION_MAJOR,
           HALVEX_VERSION_MINOR, HALVEX_VERSION_PATCH);
  CHECK(strcmp(halvex_version(), version) == 0, "version '%s'",
        halvex_version());
  /* The last four rows are values without a name, positive and negative and at both ends of the
     type; they must still yield a string. */
  static const struct {
    int32_t status;
    const char* name;
  } names[] = {
      {HALVEX_OK, "HALVEX_OK"},
      {HALVEX_E_ARGUMENT, "HALVEX_E_ARGUMENT"},
      {HALVEX_E_BUFFER, "HALVEX_E_BUFFER"},
      {HALVEX_E_NOT_FOUND, "HALVEX_E_NOT_FOUND"},
      {HALVEX_E_NO_MEMORY, "HALVEX_E_NO_MEMORY"},
      {HALVEX_E_CALLBACK, "HALVEX_E_CALLBACK"},
      {HALVEX_E_INTERNAL, "HALVEX_E_INTERNAL"},
      {HALVEX_E_SHUTDOWN, "HALVEX_E_SHUTDOWN"},
      {1, "unknown status"},
      {-8, "unknown status"},
      {INT32_MIN, "unknown status"},
      {INT32_MAX, "unknown status"},
  };
  for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i) {
    CHECK(strcmp(halvex_status_name(names[i].status), names[i].name) == 0,
          "status %d is named '%s'", (int)names[i].status,
          halvex_status_name(names[i].status));
  }
}

static void check_predicates(void) {
  /* States 1 to 4 count as initialized, 2 and 3 as a running loop, 3 and up as about to terminate,
     5 and up as terminating. Outlying values follow the same bounds: INT32_MAX answers as 6 does,
     and negative ones as 0 does. */
  static const struct {
    int32_t state;
    int32_t initialized, running, will_terminate, terminating;
  } cases[] = {
      {0, 0, 0, 0, 0},         {1, 1, 0, 0, 0},         {2, 1, 1, 0, 0},
      {3, 1, 1, 1, 0},         {4, 1, 0, 1, 0},         {5, 0, 0, 1, 1},
      {6, 0, 0, 1, 1},         {INT32_MAX, 0, 0, 1, 1}, {-1, 0, 0, 0, 0},
      {INT32_MIN, 0, 0, 0, 0},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    CHECK_STATUS(halvex_notify_app_state_changed(cases[i].state), HALVEX_OK,
                 "a report");
    CHECK(halvex_is_initialized() == cases[i].initialized &&
              halvex_is_event_loop_running() == cases[i].running &&
              halvex_will_terminate() == cases[i].will_terminate &&
              halvex_is_terminating() == cases[i].terminating,
          "state %d: predicates %d %d %d %d", (int)cases[i].state,
          (int)halvex_is_initialized(), (int)halvex_is_event_loop_running(),
          (int)halvex_will_terminate(), (int)halvex_is_terminating());
  }
}

/* A C caller and a C++ module see one state and one signal. */
static void check_shared_state(void) {
  uint64_t token = 0;
  CHECK_STATUS(halvex_subscribe_app_state(count_state, NULL, NULL, &token),
               HALVEX_OK, "subscribe");
  state_calls = 0;
  CHECK_STATUS(halvex_notify_app_state_changed(2), HALVEX_OK, "a C report");
  CHECK(helper_cxx_is_event_loop_running() == 1, "C++ missed a C report");
  /* 4 differs from 2 in both predicates read next: the loop no longer runs and termination is
     ahead, so a C side left with the old state fails. */
  helper_cxx_notify_app_state_changed(4);
  CHECK(halvex_is_event_loop_running() == 0 && halvex_will_terminate() == 1,
        "C missed a C++ report");
  CHECK(state_calls == 2 && last_state == 4,
        "the C callback saw %d reports, the last %d", state_calls,
        (int)last_state);
  CHECK_STATUS(halvex_unsubscribe(token), HALVEX_OK, "unsubscribe");
}

/* The kind of exception decides the status a C caller gets, and a state report must still store
   its value and stop at the throwing slot. */
static void check_throwing_slots(void) {
  static const struct {
    enum helper_slot_kind kind;
    int32_t status;
  } cases[] = {
      {HELPER_SLOT_THROWS, HALVEX_E_CALLBACK},
      {HELPER_SLOT_THROWS_NO_MEMORY, HALVEX_E_NO_MEMORY},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    /* A C callback before the C++ slot and one after it. */
    uint64_t before = 0;
    uint64_t after = 0;
    halvex_subscribe_app_state(count_state, NULL, NULL, &before);
    helper_connect_cxx_state_slot(cases[i].kind);
    halvex_subscribe_app_state(count_state, NULL, NULL, &after);
    state_calls = 0;
    CHECK_STATUS(halvex_notify_app_state_changed(3), cases[i].status,
                 "a report with a throwing slot");
    /* State 3 sets both predicates, and check_shared_state left 4, with no running loop, so on the
       first pass this proves that the state is stored even though the report fails. */
    CHECK(halvex_will_terminate() == 1 && halvex_is_event_loop_running() == 1,
          "the state was not stored");
    CHECK(state_calls == 1 && helper_cxx_slot_calls() == 1,
          "%d C calls and %d C++ calls: the slots before the throwing one run,"
          " the ones after it do not",
          state_calls, helper_cxx_slot_calls());
    halvex_unsubscribe(before);
    halvex_unsubscribe(after);
    helper_disconnect_cxx_slots();

    uint64_t activated = 0;
    halvex_subscribe_app_activated(count_activated, NULL, NULL, &activated);
    helper_connect_cxx_activated_slot(cases[i].kind);
    activated_calls = 0;
    CHECK_STATUS(halvex_notify_app_activated(1), cases[i].status,
                 "an activation with a throwing slot");
    CHECK(activated_calls == 1 && last_activated == 1,
          "the C callback before the throwing one saw %d calls",
          activated_calls);
    halvex_unsubscribe(activated);
    helper_disconnect_cxx_slots();
  }
}

static void check_trace(void) {
  uint64_t token = 0;
  halvex_subscribe_app_state(count_state, NULL, NULL, &token);
  helper_set_state_trace(HELPER_TRACE_ON);
  state_calls = 0;
  CHECK_STATUS(halvex_notify_app_state_changed(1), HALVEX_OK, "traced");
  CHECK(helper_traced_lines() == 1 && state_calls == 1,
        "%d lines traced, %d calls", helper_traced_lines(), state_calls);
  helper_set_state_trace(HELPER_TRACE_THROWS);
  CHECK_STATUS(halvex_notify_app_state_changed(5), HALVEX_E_CALLBACK,
               "a throwing trace");
  /* The state before was 1, which is not terminating, so 5 must have been stored despite the
     throw. */
  CHECK(halvex_is_terminating() == 1, "the state was not stored");
  /* The counter is not reset after the first report: still 1 means that the trace comes before the
     slots and its exception keeps them from running. */
  CHECK(state_calls == 1, "a slot ran after the trace threw");
  helper_set_state_trace(HELPER_TRACE_OFF);
  helper_reset_controls();
  halvex_unsubscribe(token);
}

static void check_activation_values(void) {
  uint64_t token = 0;
  halvex_subscribe_app_activated(count_activated, NULL, NULL, &token);
  /* Any nonzero value must reach the callback as 1: 5 and -1 both do. The closing 0 follows a 1,
     so it shows that the value can go back. */
  static const struct {
    int32_t given;
    int32_t seen;
  } cases[] = {{0, 0}, {1, 1}, {5, 1}, {-1, 1}, {INT32_MIN, 1}, {0, 0}};
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    CHECK_STATUS(halvex_notify_app_activated(cases[i].given), HALVEX_OK,
                 "an activation");
    CHECK(last_activated == cases[i].seen, "%d arrived as %d",
          (int)cases[i].given, (int)last_activated);
  }
  halvex_unsubscribe(token);
}

int main(void) {
  check_facts();
  check_predicates();
  check_shared_state();
  check_throwing_slots();
  check_trace();
  check_activation_values();
  return check_result();
}
