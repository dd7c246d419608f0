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
  // Every field set one by one, the text as an empty string: zeroing the
  // whole structure takes a string instruction that costs more than the
  // system's answer.
  OSVERSIONINFOEXW info;
  info.dwOSVersionInfoSize = sizeof info;
  info.dwMajorVersion = 6;
  info.dwMinorVersion = 0;
  info.dwBuildNumber = 0;
  info.dwPlatformId = 0;
  info.szCSDVersion[0] = 0;
  info.wServicePackMajor = 0;
  info.wServicePackMinor = 0;
  info.wSuiteMask = 0;
  info.wProductType = 0;
  info.wReserved = 0;
  DWORDLONG conditions =
      VerSetConditionMask(0, VER_MAJORVERSION, VER_GREATER_EQUAL);
  conditions =
      VerSetConditionMask(conditions, VER_MINORVERSION, VER_GREATER_EQUAL);
  return VerifyVersionInfoW(&info, VER_MAJORVERSION | VER_MINORVERSION,
                            conditions) == TRUE;
}

}  // namespace halvex::platform
