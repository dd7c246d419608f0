#ifndef WINDOWS_VERSION_STANDIN_VERSION_API_H_
#define WINDOWS_VERSION_STANDIN_VERSION_API_H_

// Outside Windows, the system's version test for builds that ask which
// Windows they run on. It answers from a reported version, 10.0 until
// SetReportedWindowsVersion changes it. Names and layout follow the system's
// so that one caller builds against either. Safe to call from any thread.

#include <cstdint>

#define WINDOWS_VERSION_STANDIN_API __attribute__((visibility("default")))

namespace windows_version_standin {

using BOOL = std::int32_t;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using DWORDLONG = std::uint64_t;
using WCHAR = char16_t;

inline constexpr BOOL FALSE = 0;
inline constexpr BOOL TRUE = 1;

// Type mask bits: which fields of OSVERSIONINFOEXW a test compares.
inline constexpr DWORD VER_MINORVERSION = 0x1;
inline constexpr DWORD VER_MAJORVERSION = 0x2;

// Conditions: how the running system's field compares with the requested one.
inline constexpr BYTE VER_EQUAL = 1;
inline constexpr BYTE VER_GREATER = 2;
inline constexpr BYTE VER_GREATER_EQUAL = 3;
inline constexpr BYTE VER_LESS = 4;
inline constexpr BYTE VER_LESS_EQUAL = 5;

struct OSVERSIONINFOEXW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
};
static_assert(sizeof(OSVERSIONINFOEXW) == 284);

// `conditionMask` with `condition` recorded for each field in `typeMask`.
WINDOWS_VERSION_STANDIN_API DWORDLONG
VerSetConditionMask(DWORDLONG conditionMask, DWORD typeMask, BYTE condition);

// TRUE when the reported version meets, for the fields in `typeMask`, the
// conditions that `conditionMask` records against the fields of `info`.
// Fields compare in order, major before minor: the first that differs
// decides. FALSE also when `info` is null or not sized as the structure,
// when `typeMask` is empty or names other fields, or when a compared field
// has no condition.
WINDOWS_VERSION_STANDIN_API BOOL VerifyVersionInfoW(OSVERSIONINFOEXW* info,
                                                    DWORD typeMask,
                                                    DWORDLONG conditionMask);

// Sets the version that VerifyVersionInfoW compares against, for every
// thread and module of the process.
WINDOWS_VERSION_STANDIN_API void SetReportedWindowsVersion(DWORD major,
                                                           DWORD minor);

// For tests: the next VerifyVersionInfoW call checks whether its request
// holds zero bytes everywhere but its size and the fields it compares, as a
// request filled with zero bytes before its fields are set does; then
// CheckedRequestWasZeroFilled answers TRUE. Until a call has been checked,
// it answers FALSE. Unused, the check costs the call one relaxed load.
WINDOWS_VERSION_STANDIN_API void CheckNextRequest();
WINDOWS_VERSION_STANDIN_API BOOL CheckedRequestWasZeroFilled();

}  // namespace windows_version_standin

#endif  // WINDOWS_VERSION_STANDIN_VERSION_API_H_
