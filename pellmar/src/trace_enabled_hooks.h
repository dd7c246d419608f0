#ifndef PELLMAR_SRC_TRACE_ENABLED_HOOKS_H_
#define PELLMAR_SRC_TRACE_ENABLED_HOOKS_H_

// What the controls make TraceEnabled do once it has its answer: wait until
// released, or throw. Unused, they cost the call one relaxed load.

#include <atomic>

namespace pellmar::internal {

inline constexpr unsigned kPauseNextTraceEnabled = 1;
inline constexpr unsigned kThrowFromTraceEnabled = 2;

extern std::atomic<unsigned> traceEnabledHooks;

void RunTraceEnabledHooks();

inline void ApplyTraceEnabledHooks() {
  if (traceEnabledHooks.load(std::memory_order_relaxed) != 0) {
    RunTraceEnabledHooks();
  }
}

}  // namespace pellmar::internal

#endif  // PELLMAR_SRC_TRACE_ENABLED_HOOKS_H_
