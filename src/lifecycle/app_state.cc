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

// The answer of TraceEnabled, kept until the trace settings change.
struct TraceCache {
  std::atomic<std::int32_t> lastChangeCount{-1};
  std::atomic<bool> lastAnswer{false};
};
constinit TraceCache traceCache;

bool ShouldTrace() {
  const std::int32_t count = platform::TraceChangeCount();
  const std::int32_t previous =
      traceCache.lastChangeCount.exchange(count, std::memory_order_relaxed);
  if (count == previous) {
    return traceCache.lastAnswer.load(std::memory_order_relaxed);
  }
  const bool enabled =
      platform::TraceEnabled(kTraceCategory, kTraceLevel, true);
  traceCache.lastAnswer.store(enabled, std::memory_order_relaxed);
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
