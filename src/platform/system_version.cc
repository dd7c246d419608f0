#include "platform/system_version.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <windows_version_standin/version_api.h>
#endif

namespace halvex::platform {

#if !defined(_WIN32)
using windows_version_standin::DWORDLONG;
using windows_version_standin::OSVERSIONINFOEXW;
using windows_version_standin::TRUE;
using windows_version_standin::VER_GREATER_EQUAL;
using windows_version_standin::VER_MAJORVERSION;
using windows_version_standin::VER_MINORVERSION;
using windows_version_standin::VerifyVersionInfoW;
using windows_version_standin::VerSetConditionMask;
#endif

bool IsWindowsVistaOrLater() noexcept {
  // Zero bytes first, the fields after: what the system reads of the rest
  // is then never stack garbage. Value-initialisation lets the compiler pick
  // the cheapest zeroing for the size.
  OSVERSIONINFOEXW info{};
  info.dwOSVersionInfoSize = sizeof info;
  info.dwMajorVersion = 6;
  info.dwMinorVersion = 0;
  DWORDLONG conditions =
      VerSetConditionMask(0, VER_MAJORVERSION, VER_GREATER_EQUAL);
  conditions =
      VerSetConditionMask(conditions, VER_MINORVERSION, VER_GREATER_EQUAL);
  return VerifyVersionInfoW(&info, VER_MAJORVERSION | VER_MINORVERSION,
                            conditions) == TRUE;
}

}  // namespace halvex::platform
