#include <windows.h>

#include "all_threads_barrier.h"

namespace halvex::c_interface {
namespace {

using FlushWrites = VOID(WINAPI*)();

FlushWrites flushProcessWriteBuffers = nullptr;

}  // namespace

// FlushProcessWriteBuffers is Vista's and later. Wine exports it as a stub
// that orders nothing (through 8.0 at least), so there the callers fence.
bool PrepareBarrierOnAllThreads() noexcept {
  const HMODULE system = ::GetModuleHandleW(L"ntdll.dll");
  if (system != nullptr && ::GetProcAddress(system, "wine_get_version")) {
    return false;
  }
  const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  if (kernel == nullptr) return false;
  flushProcessWriteBuffers =
      reinterpret_cast<FlushWrites>(reinterpret_cast<void (*)()>(
          ::GetProcAddress(kernel, "FlushProcessWriteBuffers")));
  return flushProcessWriteBuffers != nullptr;
}

bool BarrierOnAllThreads() noexcept {
  if (flushProcessWriteBuffers == nullptr) return false;
  flushProcessWriteBuffers();
  return true;
}

}  // namespace halvex::c_interface
