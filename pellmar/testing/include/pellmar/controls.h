#ifndef PELLMAR_CONTROLS_H_
#define PELLMAR_CONTROLS_H_

// Controls of this stand-in for the core library, for tests and benchmarks:
// they make the allocator fail or count, and fix what the trace, thread and
// GUID services answer. Any thread may call them; each takes effect for every
// module of the process. Unused, they cost the services one relaxed load.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <pellmar/export.h>

namespace pellmar::controls {

// The n-th SmallBlockAllocator::Allocate from now (1 = the next) throws
// std::bad_alloc; the others succeed. 0 cancels.
PELLMAR_API void FailNthAllocation(std::uint64_t n);

// While on, every Allocate throws std::bad_alloc.
PELLMAR_API void FailEveryAllocation(bool on);

// While on, Allocate calls are counted, from zero when turned on.
PELLMAR_API void CountAllocations(bool on);
PELLMAR_API std::uint64_t CountedAllocations();

// TraceChangeCount answers `count` (any value, -1 included) until released.
PELLMAR_API void FixTraceChangeCount(std::int32_t count);
PELLMAR_API void ReleaseTraceChangeCount();

// Sets the count that TraceChangeCount answers, as if that many changes had
// been made; -1 is stored as 0. The next change moves on from it, and
// ResetControls leaves it.
PELLMAR_API void SetTraceChangeCount(std::int32_t count);

// Records the arguments of every TraceEnabled call while on.
struct TraceEnabledCall {
  std::string category;
  int level;
  bool inheritDefault;
};
PELLMAR_API void RecordTraceEnabledCalls(bool on);
PELLMAR_API std::vector<TraceEnabledCall> RecordedTraceEnabledCalls();

// While on, Trace throws std::runtime_error instead of writing.
PELLMAR_API void MakeTraceThrow(bool on);

// The next TraceEnabled call, on whichever thread makes it, waits once it has
// its answer, before returning it, until ReleasePausedTraceEnabled: a test
// holds a caller between its question and its use of the answer.
// WaitForPausedTraceEnabled returns once that call waits. Releasing also
// cancels a pause that no call has reached yet.
PELLMAR_API void PauseNextTraceEnabled();
PELLMAR_API void WaitForPausedTraceEnabled();
PELLMAR_API void ReleasePausedTraceEnabled();

// While on, TraceEnabled throws std::runtime_error instead of answering.
PELLMAR_API void MakeTraceEnabledThrow(bool on);

// GetCurrentThreadID answers `id` on every thread until released.
PELLMAR_API void FixCurrentThreadID(std::uint32_t id);
PELLMAR_API void ReleaseCurrentThreadID();

// While on, Guid::AsString writes the hexadecimal letters in lower case, a
// text that StringToGUID still parses back to the same Guid.
PELLMAR_API void WriteGuidsInLowerCase(bool on);

// How many sets of translations the Localizer holds: the installed one and
// any replaced set that a lookup may still be reading.
PELLMAR_API std::size_t LiveTranslationSets();

// The lock-free readers (lookups, Trace) and their writers (installs, sink
// swaps) take the path of a system without a process-wide barrier: locked
// stores on the readers' side. Takes effect only before the process's first
// read or write of them, so a test calls it first; answers whether that path
// is taken. ResetControls leaves it.
PELLMAR_API bool ForgoProcessBarrier();

// How many threads' hazard records exist: the most threads that were ever
// inside lookups, traces or swaps at once.
PELLMAR_API std::size_t HazardRecords();

// Undoes every control above but ForgoProcessBarrier.
PELLMAR_API void ResetControls();

}  // namespace pellmar::controls

#endif  // PELLMAR_CONTROLS_H_
