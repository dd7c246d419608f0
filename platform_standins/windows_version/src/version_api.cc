/*
 * Answers version tests from process-wide atomics, without locks: one holds the reported version,
 * the other the state of a one-time check of the request's bytes. A caller packs its conditions
 * with VerSetConditionMask and passes the mask to VerifyVersionInfoW, which unpacks them with the
 * same shifts and compares major before minor.
 */
#include "windows_version_standin/version_api.h"

#include <algorithm>
#include <atomic>
#include <compare>
#include <cstring>
#include <iterator>

namespace windows_version_standin {
namespace {

constexpr DWORD kSupportedTypes = VER_MINORVERSION | VER_MAJORVERSION;
constexpr int kBitsPerCondition = 3;
constexpr DWORDLONG kConditionBits = (DWORDLONG{1} << kBitsPerCondition) - 1;

// Major in the high half, minor in the low half, so that one atomic load
// gives a consistent pair.
constinit std::atomic<DWORDLONG> reportedVersion{DWORDLONG{10} << 32};

// CheckNextRequest moves any state to kPending, and the next well-formed request moves it on to
// one of the two results, which stays until the check is armed again.
enum class RequestCheck { kNone, kPending, kZeroFilled, kNotZeroFilled };
constinit std::atomic<RequestCheck> requestCheck{RequestCheck::kNone};

// The request's bytes with its size and compared fields cleared: all zero
// when the caller zero-filled the rest.
bool ZeroFilledBeyond(const OSVERSIONINFOEXW& info, DWORD typeMask) {
  OSVERSIONINFOEXW rest;
  // Works on a copy, so the caller's request keeps its size and version fields.
  std::memcpy(&rest, &info, sizeof rest);
  rest.dwOSVersionInfoSize = 0;
  if ((typeMask & VER_MAJORVERSION) != 0) rest.dwMajorVersion = 0;
  if ((typeMask & VER_MINORVERSION) != 0) rest.dwMinorVersion = 0;
  unsigned char bytes[sizeof rest];
  std::memcpy(bytes, &rest, sizeof rest);
  return std::all_of(std::begin(bytes), std::end(bytes),
                     [](unsigned char byte) { return byte == 0; });
}

// Each field's condition sits in its own three bits, at the position of the
// field's bit in the type mask.
int ConditionShift(DWORD type) {
  // With VER_GREATER_EQUAL (3) for both fields the mask is 3 | 3 << 3 = 27.
  return type == VER_MINORVERSION ? 0 : kBitsPerCondition;
}

BYTE ConditionFor(DWORDLONG conditionMask, DWORD type) {
  return static_cast<BYTE>((conditionMask >> ConditionShift(type)) &
                           kConditionBits);
}

BOOL Satisfies(std::strong_ordering order, BYTE condition) {
  switch (condition) {
    case VER_EQUAL:
      return order == 0 ? TRUE : FALSE;
    case VER_GREATER:
      return order > 0 ? TRUE : FALSE;
    case VER_GREATER_EQUAL:
      return order >= 0 ? TRUE : FALSE;
    case VER_LESS:
      return order < 0 ? TRUE : FALSE;
    case VER_LESS_EQUAL:
      return order <= 0 ? TRUE : FALSE;
    // Three bits can also hold 0, 6 and 7, which name no condition and are never met.
    default:
      return FALSE;
  }
}

}  // namespace

DWORDLONG VerSetConditionMask(DWORDLONG conditionMask, DWORD typeMask,
                              BYTE condition) {
  for (const DWORD type : {VER_MINORVERSION, VER_MAJORVERSION}) {
    if ((typeMask & type) == 0) continue;
    const int shift = ConditionShift(type);
    // The old condition is cleared first, because merging bits would make another one: VER_LESS
    // (4) combined with VER_EQUAL (1) would read as VER_LESS_EQUAL (5).
    conditionMask &= ~(kConditionBits << shift);
    conditionMask |= (DWORDLONG{condition} & kConditionBits) << shift;
  }
  return conditionMask;
}

BOOL VerifyVersionInfoW(OSVERSIONINFOEXW* info, DWORD typeMask,
                        DWORDLONG conditionMask) {
  // A request refused here leaves a pending check armed for the next call.
  if (info == nullptr || info->dwOSVersionInfoSize != sizeof *info ||
      typeMask == 0 || (typeMask & ~kSupportedTypes) != 0) {
    return FALSE;
  }
  RequestCheck pending = RequestCheck::kPending;
  if (requestCheck.load(std::memory_order_relaxed) == pending) {
    // The exchange succeeds only while the state is still pending, so of several concurrent calls
    // one records its result and the others leave it alone.
    requestCheck.compare_exchange_strong(pending,
                                         ZeroFilledBeyond(*info, typeMask)
                                             ? RequestCheck::kZeroFilled
                                             : RequestCheck::kNotZeroFilled);
  }
  const DWORDLONG reported = reportedVersion.load(std::memory_order_acquire);
  const auto major = static_cast<DWORD>(reported >> 32);
  const auto minor = static_cast<DWORD>(reported);
  if ((typeMask & VER_MAJORVERSION) != 0) {
    const BYTE condition = ConditionFor(conditionMask, VER_MAJORVERSION);
    if (condition == 0) return FALSE;
    // The major field decides when it differs or is the only one tested. Reported 10.0 against a
    // requested 6.1 with VER_GREATER_EQUAL is TRUE here, and the minor field is not looked at,
    // though 0 is below 1.
    if (major != info->dwMajorVersion || (typeMask & VER_MINORVERSION) == 0) {
      return Satisfies(major <=> info->dwMajorVersion, condition);
    }
  }
  // Reached when the majors are equal or only the minor field is tested. Equal majors do not have
  // their own condition applied: with VER_GREATER on both fields, a reported 10.1 meets a
  // requested 10.0.
  const BYTE condition = ConditionFor(conditionMask, VER_MINORVERSION);
  if (condition == 0) return FALSE;
  return Satisfies(minor <=> info->dwMinorVersion, condition);
}

void SetReportedWindowsVersion(DWORD major, DWORD minor) {
  reportedVersion.store(DWORDLONG{major} << 32 | minor,
                        std::memory_order_release);
}

void CheckNextRequest() {
  requestCheck.store(RequestCheck::kPending, std::memory_order_relaxed);
}

BOOL CheckedRequestWasZeroFilled() {
  return requestCheck.load(std::memory_order_relaxed) ==
                 RequestCheck::kZeroFilled
             ? TRUE
             : FALSE;
}

}  // namespace windows_version_standin
