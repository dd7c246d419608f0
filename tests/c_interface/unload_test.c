/* halvex_c loaded and closed again and again while the process goes on
   reporting through the C++ interface: once it has subscribed it stays
   loaded, so that the signal's leftovers of its connections never point
   into unmapped code; before, it unloads as any library. */

#include <stdint.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "c_check.h"
#include "cxx_helper.h"

/* The library is opened by path and its functions are looked up by name. Three rounds load and
   close it without subscribing and expect it to be gone each time; they must come first, because a
   subscription keeps it loaded from then on. Twenty more rounds subscribe, report once,
   unsubscribe and close, then go on reporting through the C++ helper. The shared counters are read
   at the end. */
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

#if defined(_WIN32)
static void* load(const char* path) { return LoadLibraryA(path); }
/* Turned round to match dlclose, where 0 is success. */
static int unload(void* library) { return FreeLibrary(library) ? 0 : -1; }
/* GetModuleHandleA adds no reference, so there is nothing to give back. */
static int is_loaded(const char* path) {
  return GetModuleHandleA(path) != NULL;
}
static void* symbol(void* library, const char* name) {
  FARPROC address = GetProcAddress(library, name);
  CHECK(address != NULL, "no %s", name);
  void* pointer;
  memcpy(&pointer, &address, sizeof pointer);
  return pointer;
}
#else
static void* load(const char* path) {
  /* RTLD_NOW makes an unresolved symbol fail here rather than at a later call. */
  return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}
static int unload(void* library) { return dlclose(library); }
static int is_loaded(const char* path) {
  /* RTLD_NOLOAD finds the library only if it is already loaded, but still adds a reference.
     Without the dlclose, asking would itself keep it loaded. */
  void* library = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  if (library != NULL) dlclose(library);
  return library != NULL;
}
static void* symbol(void* library, const char* name) {
  void* address = dlsym(library, name);
  CHECK(address != NULL, "no %s", name);
  return address;
}
#endif

int main(int argc, char** argv) {
  CHECK(argc == 2, "usage: unload_test LIBRARY");
  if (argc != 2) return check_result();
  for (int round = 0; round < 3; ++round) {
    void* library = load(argv[1]);
    CHECK(library != NULL, "round %d: not loaded", round);
    if (library == NULL) return check_result();
    uint32_t (*abi_version)(void);
    void* address = symbol(library, "halvex_abi_version");
    /* The address is copied as bytes because standard C defines no conversion from an object
       pointer to a function pointer. */
    memcpy(&abi_version, &address, sizeof abi_version);
    CHECK(abi_version() == HALVEX_C_ABI_VERSION, "round %d", round);
    CHECK(unload(library) == 0 && !is_loaded(argv[1]),
          "round %d: not unloaded before any subscription", round);
  }
  for (int round = 0; round < 20; ++round) {
    void* library = load(argv[1]);
    CHECK(library != NULL, "round %d: not loaded", round);
    if (library == NULL) break;
    subscribe_function subscribe;
    unsubscribe_function unsubscribe;
    void* address;
    /* Looked up after each load, so no pointer is carried over from before a close. */
    address = symbol(library, "halvex_subscribe_app_state");
    memcpy(&subscribe, &address, sizeof subscribe);
    address = symbol(library, "halvex_unsubscribe");
    memcpy(&unsubscribe, &address, sizeof unsubscribe);

    uint64_t token = 0;
    CHECK(subscribe(on_state, NULL, count_release, &token) == HALVEX_OK,
          "round %d: subscribe", round);
    /* The one report made while subscribed, so each round adds one call. */
    helper_cxx_notify_app_state_changed(2);
    CHECK(unsubscribe(token) == HALVEX_OK, "round %d: unsubscribe", round);
    CHECK(unload(library) == 0, "round %d: not closed", round);

    /* Reports and connections sweep the disconnected connections out. */
    for (int i = 0; i < 4; ++i) {
      helper_connect_cxx_state_slot(HELPER_SLOT_COUNTS);
      /* No subscription is left here, so a call from these reports would push `calls` past 20. */
      helper_cxx_notify_app_state_changed(1);
      helper_disconnect_cxx_slots();
    }
  }
  CHECK(calls == 20 && releases == 20, "%d calls, %d releases", calls,
        releases);
  /* Each load has been matched by a close, so it is the library that keeps itself loaded. */
  CHECK(is_loaded(argv[1]), "the library was unloaded");
  return check_result();
}
