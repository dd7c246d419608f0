/*
 * Answers with the system's own thread id unless a fixed one is switched on, in which case every
 * thread gets that same id. The switch can be set only in a build with PELLMAR_WITH_CONTROLS;
 * otherwise idFixed stays false.
 */
#include "pellmar/thread/current_thread.h"

#include <atomic>

#if defined(PELLMAR_WITH_CONTROLS)
#include <pellmar/controls.h>
#endif

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>

#include <sys/syscall.h>
#endif

namespace pellmar {
namespace {

std::atomic<bool> idFixed{false};
std::atomic<std::uint32_t> fixedId{0};

std::uint32_t SystemThreadId() {
#if defined(_WIN32)
  return static_cast<std::uint32_t>(::GetCurrentThreadId());
#else
  return static_cast<std::uint32_t>(::syscall(SYS_gettid));
#endif
}

}  // namespace

namespace thread {

std::uint32_t GetCurrentThreadID() noexcept {
  if (idFixed.load(std::memory_order_relaxed)) {
    return fixedId.load(std::memory_order_relaxed);
  }
  return SystemThreadId();
}

}  // namespace thread

#if defined(PELLMAR_WITH_CONTROLS)
namespace controls {

void FixCurrentThreadID(std::uint32_t id) {
  fixedId.store(id);
  idFixed.store(true);
}

// Clears only the flag: fixedId keeps its last value, which is no longer read.
void ReleaseCurrentThreadID() { idFixed.store(false); }

}  // namespace controls
#endif
}  // namespace pellmar
