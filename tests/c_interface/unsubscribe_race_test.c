/* Callbacks racing halvex_unsubscribe on other threads: reporters report
   without pause while workers subscribe and unsubscribe, or hand their
   tokens to a thread that unsubscribes them. Each release must come once,
   after the last call of its callback has returned, and no call may start
   after it. */

#include <pthread.h>
#include <sched.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>

#include "c_check.h"

enum {
  kReporters = 2,
  kWorkers = 4,
  kRounds = 400,
};

typedef struct {
  atomic_int in_flight;
  atomic_int calls;
  atomic_int releases;
  atomic_int faults;
} record;

static atomic_int stop;
static atomic_int total_calls;
/* A token waiting for the unsubscribing thread; 0 when none. */
static _Atomic uint64_t handed_over;

static void on_state(int32_t state, void* user) {
  (void)state;
  record* r = user;
  atomic_fetch_add(&r->in_flight, 1);
  if (atomic_load(&r->releases) != 0) atomic_fetch_add(&r->faults, 1);
  atomic_fetch_add(&r->calls, 1);
  atomic_fetch_add(&total_calls, 1);
  atomic_fetch_sub(&r->in_flight, 1);
}

static void release_record(void* user) {
  record* r = user;
  if (atomic_load(&r->in_flight) != 0) atomic_fetch_add(&r->faults, 1);
  atomic_fetch_add(&r->releases, 1);
}

static void* report(void* unused) {
  (void)unused;
  while (!atomic_load(&stop)) {
    if (halvex_notify_app_state_changed(2) != HALVEX_OK) {
      atomic_fetch_add(&stop, 2);
    }
  }
  return NULL;
}

static void* unsubscribe_handed_over(void* unused) {
  (void)unused;
  while (!atomic_load(&stop)) {
    const uint64_t token = atomic_exchange(&handed_over, 0);
    if (token != 0 && halvex_unsubscribe(token) != HALVEX_OK) {
      atomic_fetch_add(&stop, 2);
    }
  }
  return NULL;
}

typedef struct {
  int faults;
} worker_result;

static void* work(void* out) {
  worker_result* result = out;
  for (int round = 0; round < kRounds; ++round) {
    record r;
    atomic_init(&r.in_flight, 0);
    atomic_init(&r.calls, 0);
    atomic_init(&r.releases, 0);
    atomic_init(&r.faults, 0);
    uint64_t token = 0;
    if (halvex_subscribe_app_state(on_state, &r, release_record, &token) !=
        HALVEX_OK) {
      ++result->faults;
      continue;
    }
    /* Let a few reports reach it, now and then. */
    for (int spin = 0; spin < round % 3 * 50 && atomic_load(&r.calls) == 0;
         ++spin) {
      sched_yield();
    }
    if (round % 2 == 0) {
      if (halvex_unsubscribe(token) != HALVEX_OK) ++result->faults;
    } else {
      uint64_t none = 0;
      while (!atomic_compare_exchange_weak(&handed_over, &none, token)) {
        none = 0;
        sched_yield();
      }
    }
    /* The record lives on this stack until its release came. */
    while (atomic_load(&r.releases) == 0) sched_yield();
    /* A call that slipped in after the release would show here. */
    for (int spin = 0; spin < 20; ++spin) sched_yield();
    if (atomic_load(&r.releases) != 1 || atomic_load(&r.faults) != 0) {
      ++result->faults;
    }
  }
  return NULL;
}

int main(void) {
  pthread_t reporters[kReporters];
  pthread_t workers[kWorkers];
  pthread_t unsubscriber;
  worker_result results[kWorkers] = {{0}};
  for (int i = 0; i < kReporters; ++i) {
    CHECK(pthread_create(&reporters[i], NULL, report, NULL) == 0,
          "no reporter thread");
  }
  CHECK(pthread_create(&unsubscriber, NULL, unsubscribe_handed_over, NULL) == 0,
        "no unsubscribing thread");
  for (int i = 0; i < kWorkers; ++i) {
    CHECK(pthread_create(&workers[i], NULL, work, &results[i]) == 0,
          "no worker thread");
  }
  for (int i = 0; i < kWorkers; ++i) pthread_join(workers[i], NULL);
  atomic_fetch_add(&stop, 1);
  for (int i = 0; i < kReporters; ++i) pthread_join(reporters[i], NULL);
  pthread_join(unsubscriber, NULL);
  for (int i = 0; i < kWorkers; ++i) {
    CHECK(results[i].faults == 0,
          "worker %d: %d subscriptions released wrongly", i, results[i].faults);
  }
  CHECK(atomic_load(&stop) == 1, "a report or an unsubscribe failed");
  CHECK(atomic_load(&total_calls) > 0, "no callback ever ran");
  printf("%d callback calls\n", atomic_load(&total_calls));
  return check_result();
}
