#ifndef HALVEX_SRC_PLATFORM_SYSTEM_VERSION_H_
#define HALVEX_SRC_PLATFORM_SYSTEM_VERSION_H_

namespace halvex::platform {

// Whether the running system is Windows 6.0 or later, asked of the system on
// every call. Never throws.
bool IsWindowsVistaOrLater() noexcept;

}  // namespace halvex::platform

#endif  // HALVEX_SRC_PLATFORM_SYSTEM_VERSION_H_
