#include "module_pin.h"

#include <atomic>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace halvex::c_interface {
namespace {

std::atomic<bool> pinned{false};

bool Pin() noexcept {
#if defined(_WIN32)
  HMODULE module = nullptr;
  return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_PIN,
                            reinterpret_cast<LPCWSTR>(&pinned), &module) != 0;
#else
  Dl_info info;
  if (dladdr(&pinned, &info) == 0 || info.dli_fname == nullptr) return false;
  // The handle is never closed: the load it counts is what pins.
  return dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) !=
         nullptr;
#endif
}

}  // namespace

bool PinThisLibrary() noexcept {
  // Pinning twice is harmless, so racing first calls need no lock.
  if (pinned.load(std::memory_order_acquire)) return true;
  if (!Pin()) return false;
  pinned.store(true, std::memory_order_release);
  return true;
}

}  // namespace halvex::c_interface
