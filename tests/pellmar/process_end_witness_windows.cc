// Loaded before the stand-in, so unloaded after it: tells whether the
// stand-in freed memory of the C runtime's heap while the process ended. It
// counts the heap's blocks in use when asked, right before the stand-in is
// unloaded, and again as it is unloaded itself. Between the two the C
// runtime frees the tables of exit handlers of the holder and the stand-in,
// one block each. With fewer blocks than that leaves, the witness ends the
// process with exit code 4; with 5 when it was never asked or cannot walk
// the heap.
#include <malloc.h>
#include <windows.h>

namespace {

constexpr long long kTablesOfExitHandlers = 2;

long long counted = -1;

// -1 when the heap cannot be walked.
long long BlocksInUse() {
  const auto heap = reinterpret_cast<HANDLE>(_get_heap_handle());
  if (heap == nullptr) return -1;
  PROCESS_HEAP_ENTRY entry{};
  long long inUse = 0;
  while (::HeapWalk(heap, &entry)) {
    if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) ++inUse;
  }
  return ::GetLastError() == ERROR_NO_MORE_ITEMS ? inUse : -1;
}

}  // namespace

extern "C" __declspec(dllexport) void CountHeapBlocksInUse() {
  counted = BlocksInUse();
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason != DLL_PROCESS_DETACH || reserved == nullptr) return TRUE;
  const long long now = BlocksInUse();
  if (counted < 0 || now < 0) ::TerminateProcess(::GetCurrentProcess(), 5);
  if (now < counted - kTablesOfExitHandlers) {
    ::TerminateProcess(::GetCurrentProcess(), 4);
  }
  return TRUE;
}
