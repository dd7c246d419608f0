/* halvex_c loaded and closed again and again while the process goes on
   reporting through the C++ interface: once it has subscribed it stays
   loaded, so that the signal's leftovers of its connections never point
   into unmapped code. */

#include <dlfcn.h>
#include <stdint.h>

#include "c_check.h"
#include "cxx_helper.h"

typedef int32_t (*subscribe_function)(halvex_state_callback, void*,
                                      halvex_release_callback, uint64_t*);
typedef int32_t (*unsubscribe_function)(uint64_t);

static int calls;
static int releases;

static void on_state(int32_t state, void* user) {
  (void)state;
  (void)user;
  ++calls;
}

static void count_release(void* user) {
  (void)user;
  ++releases;
}

/* A function's address from dlsym; ISO C has no cast from void*. */
static void* symbol(void* library, const char* name) {
  void* address = dlsym(library, name);
  CHECK(address != NULL, "no %s", name);
  return address;
}

int main(int argc, char** argv) {
  CHECK(argc == 2, "usage: unload_test LIBRARY");
  if (argc != 2) return check_result();
  for (int round = 0; round < 20; ++round) {
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    CHECK(library != NULL, "round %d: %s", round, dlerror());
    if (library == NULL) break;
    subscribe_function subscribe;
    unsubscribe_function unsubscribe;
    void* address = symbol(library, "halvex_subscribe_app_state");
    memcpy(&subscribe, &address, sizeof subscribe);
    address = symbol(library, "halvex_unsubscribe");
    memcpy(&unsubscribe, &address, sizeof unsubscribe);

    uint64_t token = 0;
    CHECK(subscribe(on_state, NULL, count_release, &token) == HALVEX_OK,
          "round %d: subscribe", round);
    helper_cxx_notify_app_state_changed(2);
    CHECK(unsubscribe(token) == HALVEX_OK, "round %d: unsubscribe", round);
    CHECK(dlclose(library) == 0, "round %d: %s", round, dlerror());

    /* Reports and connections sweep the disconnected connections out. */
    for (int i = 0; i < 4; ++i) {
      helper_connect_cxx_state_slot(HELPER_SLOT_COUNTS);
      helper_cxx_notify_app_state_changed(1);
      helper_disconnect_cxx_slots();
    }
  }
  CHECK(calls == 20 && releases == 20, "%d calls, %d releases", calls,
        releases);
  CHECK(dlopen(argv[1], RTLD_NOW | RTLD_NOLOAD) != NULL,
        "the library was unloaded");
  return check_result();
}
