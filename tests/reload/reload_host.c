/* A host that loads Halvex and a module of its own, lets the module use
   every service once, and unloads them all again, many times over. Written
   in C so that the host itself keeps no C++ or thread runtime of the
   toolchain loaded: whatever the libraries load comes and goes with them.

   reload_host [--no-memory-bound] CYCLES HELPER LIBRARY... [-- WATCHED...]

   Each cycle loads the LIBRARYs in order, then HELPER, calls its
   reload_helper_use_every_service, and frees them in reverse order; each of
   them must then be gone. The WATCHED libraries are only reported: whether
   they were still loaded after the last cycle. Fails when a load or a call
   fails, when the thread-local-storage index that a new key receives after
   the last cycle lies more than 4 beyond the one after the first (Windows),
   or when committed memory grows by more than 256 bytes a cycle over the
   last 1000 cycles, unless --no-memory-bound: a sanitizer's own memory
   grows with every load of a library. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#if defined(_WIN32)
#include <windows.h>
/* psapi.h needs windows.h before it. */
#include <psapi.h>
#else
#include <dlfcn.h>
#endif

enum { kMaxLibraries = 8, kMeasuredCycles = 1000, kBytesPerCycle = 256 };

typedef int (*UseEveryService)(void);

#if defined(_WIN32)
typedef HMODULE Library;

static Library Load(const char* name) { return LoadLibraryA(name); }
static void Unload(Library library) { FreeLibrary(library); }
static int IsLoaded(const char* name) { return GetModuleHandleA(name) != NULL; }
static UseEveryService Find(Library library, const char* symbol) {
  return (UseEveryService)(void (*)(void))GetProcAddress(library, symbol);
}
static const char* LoadError(void) {
  static char text[32];
  snprintf(text, sizeof text, "error %lu", (unsigned long)GetLastError());
  return text;
}

/* The index that the next key gets; the host's own use leaves it free. */
static long NextTlsIndex(void) {
  const DWORD index = TlsAlloc();
  if (index == TLS_OUT_OF_INDEXES) return -1;
  TlsFree(index);
  return (long)index;
}

/* Committed memory. Under Wine PrivateUsage stays put whatever is
   allocated; PagefileUsage follows what is committed and touched. */
static long long CommittedBytes(void) {
  PROCESS_MEMORY_COUNTERS_EX counters;
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(),
                            (PROCESS_MEMORY_COUNTERS*)&counters,
                            sizeof counters)) {
    return -1;
  }
  return (long long)counters.PagefileUsage;
}
#else
typedef void* Library;

static Library Load(const char* name) { return dlopen(name, RTLD_NOW); }
static void Unload(Library library) { dlclose(library); }
static int IsLoaded(const char* name) {
  Library library = dlopen(name, RTLD_NOW | RTLD_NOLOAD);
  if (library == NULL) return 0;
  dlclose(library);
  return 1;
}
static UseEveryService Find(Library library, const char* symbol) {
  UseEveryService function;
  *(void**)&function = dlsym(library, symbol);
  return function;
}
static const char* LoadError(void) { return dlerror(); }
static long NextTlsIndex(void) { return 0; }

/* Private writable memory of the process, which a leak of the heap or of
   mappings makes grow. */
static long long CommittedBytes(void) {
  FILE* status = fopen("/proc/self/status", "r");
  char line[256];
  long long kib = -1;
  if (status == NULL) return -1;
  while (fgets(line, sizeof line, status) != NULL) {
    if (sscanf(line, "VmData: %lld kB", &kib) == 1) break;
  }
  if (fclose(status) != 0) return -1;
  return kib < 0 ? -1 : kib * 1024;
}
#endif

static int Fail(const char* what, const char* name, long long cycle) {
  fprintf(stderr, "reload_host: cycle %lld: %s %s\n", cycle, what, name);
  return 1;
}

/* Whether the measure sees 64 MiB that are allocated and written: under Wine
   memory that is committed but never touched does not count. Written through
   a volatile pointer, so that the compiler keeps the block. */
static int MeasureFollowsAllocation(void) {
  const size_t size = (size_t)64 << 20;
  const long long before = CommittedBytes();
  volatile char* block = malloc(size);
  long long after;
  size_t offset;
  if (block == NULL) return 0;
  for (offset = 0; offset < size; offset += 4096) block[offset] = 1;
  after = CommittedBytes();
  free((void*)block);
  return before >= 0 && after - before >= (long long)(size / 2);
}

static int Cycle(long long cycle, int count, char** names) {
  Library libraries[kMaxLibraries];
  UseEveryService use;
  int result;
  int i;
  for (i = 0; i < count; ++i) {
    libraries[i] = Load(names[i]);
    if (libraries[i] == NULL) {
      while (i-- > 0) Unload(libraries[i]);
      return Fail("cannot load", LoadError(), cycle);
    }
  }
  use = Find(libraries[count - 1], "reload_helper_use_every_service");
  result = use == NULL ? -1 : use();
  for (i = count; i-- > 0;) Unload(libraries[i]);
  if (result != 0) {
    char code[16];
    snprintf(code, sizeof code, "%d", result);
    return Fail("the helper's calls failed:", code, cycle);
  }
  for (i = 0; i < count; ++i) {
    if (IsLoaded(names[i])) return Fail("still loaded:", names[i], cycle);
  }
  return 0;
}

int main(int argc, char** argv) {
  char* names[kMaxLibraries];
  char** watched = argv + argc;
  int watchedCount = 0;
  int count = 0;
  long long cycles;
  long long cycle;
  long firstIndex = 0;
  long lastIndex = 0;
  long long measureStart = 0;
  long long measureEnd;
  int memoryBound = 1;
  int i;

  if (argc > 1 && strcmp(argv[1], "--no-memory-bound") == 0) {
    memoryBound = 0;
    --argc;
    ++argv;
  }
  if (argc < 3) {
    fputs(
        "usage: reload_host [--no-memory-bound] CYCLES HELPER LIBRARY... "
        "[-- WATCHED...]\n",
        stderr);
    return 2;
  }
  cycles = atoll(argv[1]);
  for (i = 3; i < argc; ++i) {
    if (strcmp(argv[i], "--") == 0) {
      watched = argv + i + 1;
      watchedCount = argc - i - 1;
      break;
    }
    if (count == kMaxLibraries - 1) return Fail("too many", "libraries", 0);
    names[count++] = argv[i];
  }
  names[count++] = argv[2];
  if (cycles <= kMeasuredCycles) return Fail("too few", "cycles", 0);

  if (memoryBound && !MeasureFollowsAllocation()) {
    return Fail("committed memory does not follow", "an allocation", 0);
  }
  for (cycle = 1; cycle <= cycles; ++cycle) {
    if (Cycle(cycle, count, names) != 0) return 1;
    if (cycle == 1) firstIndex = NextTlsIndex();
    if (cycle == cycles - kMeasuredCycles) measureStart = CommittedBytes();
  }
  lastIndex = NextTlsIndex();
  measureEnd = CommittedBytes();

  printf("cycles: %lld\n", cycles);
  printf("next TLS index after the first cycle: %ld, after the last: %ld\n",
         firstIndex, lastIndex);
  printf("committed memory over the last %d cycles: %lld bytes, %lld a cycle\n",
         kMeasuredCycles, measureEnd - measureStart,
         (measureEnd - measureStart) / kMeasuredCycles);
  for (i = 0; i < watchedCount; ++i) {
    printf("%s: %s\n", watched[i],
           IsLoaded(watched[i]) ? "still loaded" : "unloaded");
  }
  if (lastIndex < 0 || lastIndex - firstIndex > 4) {
    return Fail("thread-local-storage indexes leak:", "", cycles);
  }
  if (memoryBound && (measureStart < 0 || measureEnd < 0 ||
                      measureEnd - measureStart >
                          (long long)kMeasuredCycles * kBytesPerCycle)) {
    return Fail("committed memory grows", "", cycles);
  }
  return 0;
}
