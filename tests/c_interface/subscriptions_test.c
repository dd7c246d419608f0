/* Subscriptions on one thread: order among C++ slots, tokens, release, and
   unsubscribing and subscribing from inside callbacks and releases. */

#include <stdint.h>
#include <string.h>

#include "c_check.h"
#include "cxx_helper.h"

/* Each subscription hands the library a record as its user pointer. on_state counts the call
   there, adds the record's tag to the shared `order` string, and lets act carry out what the
   record asks for. A check therefore sets up records, empties `order`, reports a state and reads
   both. The records live on the stack of the check, so each check ends its subscriptions before it
   returns, or a later report would write into a dead frame. */
typedef struct {
  char tag;
  int calls;
  int releases;
  int calls_at_release;
  uint64_t token;
  /* What the callback does on its next call, then forgets. */
  uint64_t unsubscribe_on_call;
  int subscribe_on_call;
  uint64_t subscribed_token;
} record;

static char order[64];

static void note_order(char tag) {
  const size_t used = strlen(order);
  /* The last byte is kept for the zero, so 63 tags fit and later ones are dropped. */
  if (used + 1 < sizeof order) {
    order[used] = tag;
    order[used + 1] = '\0';
  }
}

static void release_record(void* user) {
  record* r = user;
  ++r->releases;
  r->calls_at_release = r->calls;
}

/* Declared early because act subscribes on_state and on_state calls act. */
static void on_state(int32_t state, void* user);

/* Each request is cleared before the library is called, so the next call of the callback doesn't
   repeat it. A repeated unsubscribe would answer HALVEX_E_NOT_FOUND and fail the check. When both
   are set, the unsubscribe comes first. */
static void act(record* r) {
  if (r->unsubscribe_on_call != 0) {
    const uint64_t token = r->unsubscribe_on_call;
    r->unsubscribe_on_call = 0;
    CHECK_STATUS(halvex_unsubscribe(token), HALVEX_OK,
                 "unsubscribe in a callback");
  }
  if (r->subscribe_on_call) {
    r->subscribe_on_call = 0;
    /* The new subscription shares the record, so its calls add to the same count and tag. It has
       no release, so `releases` still counts the first subscription alone, and its token goes to a
       field of its own. */
    CHECK_STATUS(
        halvex_subscribe_app_state(on_state, r, NULL, &r->subscribed_token),
        HALVEX_OK, "subscribe in a callback");
  }
}

static void on_state(int32_t state, void* user) {
  (void)state;
  record* r = user;
  ++r->calls;
  note_order(r->tag);
  act(r);
}

/* Activation callbacks count through on_state too, which ignores the state, so the 0 has no
   effect. */
static void on_activated(int32_t activated, void* user) {
  (void)activated;
  on_state(0, user);
}

static void check_order(void) {
  record a = {.tag = 'a'}, b = {.tag = 'b'};
  halvex_subscribe_app_state(on_state, &a, NULL, &a.token);
  /* The C++ slot is connected between a and b. It leaves no tag in `order` and shows only in its
     own count. */
  helper_connect_cxx_state_slot(HELPER_SLOT_COUNTS);
  halvex_subscribe_app_state(on_state, &b, NULL, &b.token);
  order[0] = '\0';
  CHECK_STATUS(halvex_notify_app_state_changed(1), HALVEX_OK, "a report");
  CHECK(strcmp(order, "ab") == 0 && helper_cxx_slot_calls() == 1,
        "order '%s', %d C++ calls", order, helper_cxx_slot_calls());
  halvex_unsubscribe(a.token);
  order[0] = '\0';
  halvex_notify_app_state_changed(1);
  CHECK(strcmp(order, "b") == 0 && helper_cxx_slot_calls() == 2,
        "after unsubscribing a: '%s'", order);
  halvex_unsubscribe(b.token);
  helper_disconnect_cxx_slots();
}

/* Even subscriptions take the state signal and odd ones the activated signal, so comparing each
   token with the earlier ones shows that the two kinds share no token. */
static void check_tokens_and_release(void) {
  record r[8];
  memset(r, 0, sizeof r);
  for (int i = 0; i < 8; ++i) {
    const int32_t status =
        i % 2 == 0 ? halvex_subscribe_app_state(on_state, &r[i], release_record,
                                                &r[i].token)
                   : halvex_subscribe_app_activated(
                         on_activated, &r[i], release_record, &r[i].token);
    CHECK(status == HALVEX_OK && r[i].token != 0, "subscription %d: %s", i,
          halvex_status_name(status));
    for (int j = 0; j < i; ++j) {
      CHECK(r[j].token != r[i].token, "tokens %d and %d are alike", j, i);
    }
  }
  for (int i = 0; i < 8; ++i) {
    CHECK(r[i].releases == 0, "released before unsubscribing");
    CHECK_STATUS(halvex_unsubscribe(r[i].token), HALVEX_OK, "unsubscribe");
    /* Read straight after the unsubscribe: with no call running, the release has come by the time
       halvex_unsubscribe returns. */
    CHECK(r[i].releases == 1, "subscription %d: %d releases", i, r[i].releases);
    CHECK_STATUS(halvex_unsubscribe(r[i].token), HALVEX_E_NOT_FOUND,
                 "a second unsubscribe");
  }
  /* A token freed is never given again. */
  record later = {0};
  /* Subscribed once all eight tokens are free, when reuse would be most likely to show. */
  halvex_subscribe_app_state(on_state, &later, NULL, &later.token);
  for (int i = 0; i < 8; ++i) {
    CHECK(later.token != r[i].token, "token %d was reused", i);
  }
  halvex_unsubscribe(later.token);
  CHECK_STATUS(halvex_unsubscribe(0), HALVEX_E_NOT_FOUND, "token 0");
  CHECK_STATUS(halvex_unsubscribe(UINT64_MAX), HALVEX_E_NOT_FOUND,
               "an unknown token");

  record refused = {0};
  /* A mark that a refused subscribe must leave alone. The release must not run either, so after a
     failure the user pointer is still the caller's to clean up. */
  uint64_t token = 77;
  CHECK_STATUS(
      halvex_subscribe_app_state(NULL, &refused, release_record, &token),
      HALVEX_E_ARGUMENT, "a null callback");
  CHECK_STATUS(
      halvex_subscribe_app_activated(NULL, &refused, release_record, &token),
      HALVEX_E_ARGUMENT, "a null callback");
  CHECK_STATUS(
      halvex_subscribe_app_state(on_state, &refused, release_record, NULL),
      HALVEX_E_ARGUMENT, "a null token");
  CHECK(token == 77 && refused.releases == 0,
        "a failed subscribe set a token or released");
}

static void check_unsubscribe_inside_callbacks(void) {
  /* Its own token: the release waits until the call has returned. */
  record self = {.tag = 's'};
  halvex_subscribe_app_state(on_state, &self, release_record, &self.token);
  /* Set only now, since the token isn't known until the subscribe has returned. */
  self.unsubscribe_on_call = self.token;
  CHECK_STATUS(halvex_notify_app_state_changed(2), HALVEX_OK, "a report");
  CHECK(self.releases == 1 && self.calls_at_release == 1,
        "%d releases, after %d calls", self.releases, self.calls_at_release);
  halvex_notify_app_state_changed(2);
  CHECK(self.calls == 1, "called after unsubscribing itself");

  /* Another's token, and a subscription made inside a callback. */
  record first = {.tag = '1'}, second = {.tag = '2'};
  halvex_subscribe_app_state(on_state, &first, release_record, &first.token);
  halvex_subscribe_app_state(on_state, &second, release_record, &second.token);
  /* During one report `first` removes `second` and adds a subscription on its own record. Whether
     `second` is still called in that report is left open, hence `calls <= 1` below. */
  first.unsubscribe_on_call = second.token;
  first.subscribe_on_call = 1;
  halvex_notify_app_state_changed(2);
  CHECK(second.releases == 1, "the other subscription was not released");
  /* Emptied so that only the next report counts. It must give "11": one tag from the first
     subscription and one from the one made in the callback. */
  order[0] = '\0';
  halvex_notify_app_state_changed(2);
  CHECK(strcmp(order, "11") == 0 && second.calls <= 1,
        "after the callbacks subscribed and unsubscribed: '%s'", order);
  CHECK_STATUS(halvex_unsubscribe(first.subscribed_token), HALVEX_OK,
               "the subscription made in a callback");
  CHECK_STATUS(halvex_unsubscribe(first.token), HALVEX_OK, "unsubscribe");
  CHECK(first.releases == 1, "the first subscription was not released");
}

/* A release may call the library: no lock is held while it runs. */
static uint64_t resubscribed_token;

/* The token is already unknown when the release runs. The new subscription has a null release, so
   ending it doesn't come back here and `releases` stays at 1. */
static void release_and_call_back(void* user) {
  record* r = user;
  ++r->releases;
  CHECK_STATUS(halvex_unsubscribe(r->token), HALVEX_E_NOT_FOUND,
               "its own token inside its release");
  CHECK_STATUS(
      halvex_subscribe_app_state(on_state, r, NULL, &resubscribed_token),
      HALVEX_OK, "subscribe inside a release");
}

static void check_release_calling_back(void) {
  record r = {.tag = 'r'};
  halvex_subscribe_app_state(on_state, &r, release_and_call_back, &r.token);
  CHECK_STATUS(halvex_unsubscribe(r.token), HALVEX_OK, "unsubscribe");
  CHECK(r.releases == 1, "%d releases", r.releases);
  CHECK_STATUS(halvex_unsubscribe(resubscribed_token), HALVEX_OK,
               "the subscription made in a release");
}

int main(void) {
  check_order();
  check_tokens_and_release();
  check_unsubscribe_inside_callbacks();
  check_release_calling_back();
  return check_result();
}
