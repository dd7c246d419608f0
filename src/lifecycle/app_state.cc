#include <atomic>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>

#include <halvex/utility.h>

#include "platform/core_services.h"

namespace halvex::utility {
namespace {

constexpr char kTraceCategory[] = "AppStateChanged";
constexpr int kTraceLevel = 5;

constinit std::atomic<std::int32_t> appState{kAppState_Uninitialized};

// The answer of TraceEnabled with the change count it was asked under, in
// one word: a report that asked under older settings and stores its answer
// late stores their count with it, so the next report asks again. The count
// sits in the high half, the answer in the lowest bit.
using TraceCacheEntry = std::uint64_t;

constexpr TraceCacheEntry MakeEntry(std::int32_t count, bool answer) {
  return TraceCacheEntry{static_cast<std::uint32_t>(count)} << 32 |
         TraceCacheEntry{answer};
}

constexpr std::int32_t CountOf(TraceCacheEntry entry) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(entry >> 32));
}

constexpr bool AnswerOf(TraceCacheEntry entry) { return (entry & 1) != 0; }

constinit std::atomic<TraceCacheEntry> traceCache{MakeEntry(-1, false)};

// While the count stays, one load and no write.
bool ShouldTrace() {
  const std::int32_t count = platform::TraceChangeCount();
  const TraceCacheEntry cached = traceCache.load(std::memory_order_relaxed);
  if (CountOf(cached) == count) return AnswerOf(cached);
  bool enabled = false;
  try {
    enabled = platform::TraceEnabled(kTraceCategory, kTraceLevel, true);
  } catch (...) {
    // The new count keeps the previous answer, unless another report has
    // stored a fresh one meanwhile; the exception goes on.
    TraceCacheEntry expected = cached;
    traceCache.compare_exchange_strong(expected,
                                       MakeEntry(count, AnswerOf(cached)),
                                       std::memory_order_relaxed);
    throw;
  }
  traceCache.store(MakeEntry(count, enabled), std::memory_order_relaxed);
  return enabled;
}

// Trace lines end in CR LF, which std::endl does not write.
std::ostream& LineEnd(std::ostream& stream) {
  stream << "\r\n";
  return stream.flush();
}

void TraceStateChange(AppState state) {
  const std::uint32_t threadId = platform::GetCurrentThreadID();
  std::ostringstream stream;
  stream << "<" << threadId << "> "
         << "<" << kTraceCategory << "> "
         << "<" << kTraceLevel << "> "
         << "State=" << static_cast<std::int32_t>(state) << LineEnd;
  const std::string line = stream.str();
  platform::Trace(line.c_str());
}

}  // namespace

void NotifyAppStateChanged(AppState state) {
  appState.exchange(state, std::memory_order_seq_cst);
  if (ShouldTrace()) TraceStateChange(state);
  GetAppStateSignal()(state);
}

bool IsInitialized() {
  const std::int32_t state = appState.load(std::memory_order_seq_cst);
  return state >= kAppState_Initialized &&
         state <= kAppState_StoppedWillTerminate;
}

bool IsEventLoopRunning() {
  const std::int32_t state = appState.load(std::memory_order_seq_cst);
  return state == kAppState_Running || state == kAppState_RunningWillTerminate;
}

bool WillTerminate() {
  return appState.load(std::memory_order_seq_cst) >=
         kAppState_RunningWillTerminate;
}

bool IsTerminating() {
  return appState.load(std::memory_order_seq_cst) >= kAppState_Terminating;
}

}  // namespace halvex::utility
