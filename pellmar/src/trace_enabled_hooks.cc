/*
 * Carries out what is asked of a trace call that has its answer: first a pause, then an exception.
 * The pause is a handshake of two flags under one mutex: the call raises callWaiting, which lets
 * WaitForPausedTraceEnabled return, and sleeps until callReleased is set.
 */
#include "trace_enabled_hooks.h"

#include <condition_variable>
#include <mutex>
#include <stdexcept>

#if defined(PELLMAR_WITH_CONTROLS)
#include <pellmar/controls.h>
#endif

#include "process_termination.h"

namespace pellmar {
namespace {

detail::KeptAtTermination<std::mutex> pauseMutex;
detail::KeptAtTermination<std::condition_variable> pauseChanged;
bool callWaiting = false;
bool callReleased = false;

void WaitUntilReleased() {
  std::unique_lock lock(*pauseMutex);
  callWaiting = true;
  pauseChanged->notify_all();
  // The condition also covers spurious wake-ups and a release that came before the wait.
  pauseChanged->wait(lock, [] { return callReleased; });
  callWaiting = false;
}

}  // namespace

namespace internal {

std::atomic<unsigned> traceEnabledHooks{0};

void RunTraceEnabledHooks() {
  // Clearing the pause bit claims the pause for this call alone.
  const unsigned hooks = traceEnabledHooks.fetch_and(~kPauseNextTraceEnabled);
  if ((hooks & kPauseNextTraceEnabled) != 0) WaitUntilReleased();
  // The throw bit is not cleared here, so calls keep throwing until it is switched off.
  if ((hooks & kThrowFromTraceEnabled) != 0) {
    throw std::runtime_error("trace settings unreadable");
  }
}

}  // namespace internal

#if defined(PELLMAR_WITH_CONTROLS)
namespace controls {

void PauseNextTraceEnabled() {
  {
    std::lock_guard lock(*pauseMutex);
    // Reset before the bit is set, or the next call could find the previous release and not wait.
    callReleased = false;
  }
  internal::traceEnabledHooks.fetch_or(internal::kPauseNextTraceEnabled);
}

void WaitForPausedTraceEnabled() {
  std::unique_lock lock(*pauseMutex);
  pauseChanged->wait(lock, [] { return callWaiting; });
}

void ReleasePausedTraceEnabled() {
  // Withdraws a pause that no call has claimed yet.
  internal::traceEnabledHooks.fetch_and(~internal::kPauseNextTraceEnabled);
  std::lock_guard lock(*pauseMutex);
  callReleased = true;
  pauseChanged->notify_all();
}

void MakeTraceEnabledThrow(bool on) {
  if (on) {
    internal::traceEnabledHooks.fetch_or(internal::kThrowFromTraceEnabled);
  } else {
    internal::traceEnabledHooks.fetch_and(~internal::kThrowFromTraceEnabled);
  }
}

}  // namespace controls
#endif
}  // namespace pellmar
