#include <atomic>
#include <windows.h>

#include "platform/process_end.h"

namespace halvex::platform {
namespace {

std::atomic<bool> processIsEnding{false};

}  // namespace

bool ProcessIsEnding() noexcept {
  return processIsEnding.load(std::memory_order_relaxed);
}

}  // namespace halvex::platform

// The C run-time calls it before it runs the module's exit list, and tells
// the two ends apart by `reserved`: not null when the process ends.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_DETACH && reserved != nullptr) {
    halvex::platform::processIsEnding.store(true, std::memory_order_relaxed);
  }
  return TRUE;
}
