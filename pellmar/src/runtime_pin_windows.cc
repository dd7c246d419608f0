// A host may load and unload the stand-in over and over. Each unload of the
// toolchain's runtime DLLs with it would cost the process for good:
// libwinpthread takes a thread-local-storage index when it is loaded and
// never gives it back, so TlsAlloc fails after about a thousand reloads, and
// a reload of the C++ runtime leaves some KiB of memory behind. So the
// stand-in keeps them loaded from its first load on; it still unloads itself.
#include <windows.h>

namespace pellmar {
namespace {

constexpr const wchar_t* kRuntimeDlls[] = {
    L"libstdc++-6.dll", L"libgcc_s_seh-1.dll", L"libwinpthread-1.dll"};

bool PinRuntime() {
  bool pinned = true;
  // Absent when linked statically, and then nothing to keep.
  for (const wchar_t* name : kRuntimeDlls) {
    HMODULE module = nullptr;
    if (::GetModuleHandleW(name) != nullptr &&
        !::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, name, &module)) {
      pinned = false;
    }
  }
  return pinned;
}

const bool runtimePinned = PinRuntime();

}  // namespace
}  // namespace pellmar
