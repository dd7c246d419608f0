// Holds a thread inside the stand-in, as a host's worker is when the host
// exits. It starts after the stand-in and so is unloaded right before it at
// the end of the process: then it has the witness count the heap's blocks.
#include <atomic>
#include <cstring>
#include <malloc.h>
#include <windows.h>

#include <pellmar/controls.h>
#include <pellmar/standin/trace_settings.h>

extern "C" __declspec(dllimport) void CountHeapBlocksInUse();

namespace {

namespace trace = pellmar::trace;

HANDLE held = nullptr;

void HoldWithHeapLocked(const char*, void*) {
  const auto heap = reinterpret_cast<HANDLE>(_get_heap_handle());
  if (heap == nullptr || !::HeapLock(heap)) return;
  ::SetEvent(held);
  ::Sleep(INFINITE);
}

void Hold(const char*, void*) {
  ::SetEvent(held);
  ::Sleep(INFINITE);
}

DWORD WINAPI TraceOnce(void*) {
  trace::Trace("held\r\n");
  return 0;
}

DWORD WINAPI AskTraceEnabled(void*) {
  trace::TraceEnabled("Held", 1, false);
  return 0;
}

bool Start(LPTHREAD_START_ROUTINE start) {
  const HANDLE thread = ::CreateThread(nullptr, 0, start, nullptr, 0, nullptr);
  if (thread == nullptr) return false;
  ::CloseHandle(thread);
  return true;
}

constexpr int kTracersAtOnce = 8;
std::atomic<int> tracersInside{0};

void WaitForEveryTracer(const char*, void*) {
  tracersInside.fetch_add(1);
  while (tracersInside.load() < kTracersAtOnce) ::Sleep(1);
}

// Threads inside Trace at once, so that the stand-in keeps a record for each
// after they ended: memory that it would free as it is unloaded.
bool TraceFromThreadsAtOnce() {
  trace::SetTraceSink(&WaitForEveryTracer, nullptr);
  HANDLE threads[kTracersAtOnce];
  int started = 0;
  while (started < kTracersAtOnce) {
    threads[started] =
        ::CreateThread(nullptr, 0, TraceOnce, nullptr, 0, nullptr);
    if (threads[started] == nullptr) break;
    ++started;
  }
  const bool ended = started == kTracersAtOnce &&
                     ::WaitForMultipleObjects(kTracersAtOnce, threads, TRUE,
                                              10000) == WAIT_OBJECT_0;
  for (int t = 0; t < started; ++t) ::CloseHandle(threads[t]);
  return ended;
}

bool HoldInASink(trace::TraceSink sink) {
  trace::SetTraceSink(sink, nullptr);
  return Start(TraceOnce) &&
         ::WaitForSingleObject(held, 10000) == WAIT_OBJECT_0;
}

}  // namespace

// heap: inside a trace sink that holds the C runtime's heap lock, as a
// thread killed in the middle of an allocation leaves it; paused: inside
// TraceEnabled, held by the stand-in's pause control on its condition
// variable; sink: inside a trace sink that sleeps. False when the thread
// could not be held.
extern "C" __declspec(dllexport) bool HoldAThreadInsideTheStandIn(
    const char* mode) {
  held = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (held == nullptr || !TraceFromThreadsAtOnce()) return false;
  if (std::strcmp(mode, "heap") == 0) return HoldInASink(&HoldWithHeapLocked);
  if (std::strcmp(mode, "sink") == 0) return HoldInASink(&Hold);
  if (std::strcmp(mode, "paused") == 0) {
    pellmar::controls::PauseNextTraceEnabled();
    if (!Start(AskTraceEnabled)) return false;
    pellmar::controls::WaitForPausedTraceEnabled();
    return true;
  }
  return false;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_DETACH && reserved != nullptr) {
    CountHeapBlocksInUse();
  }
  return TRUE;
}
