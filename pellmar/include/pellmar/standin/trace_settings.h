#ifndef PELLMAR_STANDIN_TRACE_SETTINGS_H_
#define PELLMAR_STANDIN_TRACE_SETTINGS_H_

// The stand-in's own trace settings and sink, beyond the core library's
// services; a host built against another core library has none of these.
// The settings are built on first use from the environment variable
// PELLMAR_TRACE, a list in the form of ParseTraceSettings
// ("AppStateChanged:5,*:2"), and may change at any time. A malformed
// PELLMAR_TRACE is ignored whole, leaving no settings, and one line on
// standard error names it. Every function may be called from any thread.

#include <pellmar/export.h>
#include <pellmar/trace/trace.h>

namespace pellmar::trace {

// Traces `category` up to `maxLevel`; a negative `maxLevel` removes the
// category's setting. "*" sets the default.
PELLMAR_API void SetTraceLevel(const char* category, int maxLevel);

// Removes every setting, the default included: nothing is traced.
PELLMAR_API void ClearTraceSettings();

// Replaces the settings with a list of "category:level" items separated by
// commas, for example "AppStateChanged:5, *:2". Spaces and tabs around an
// item and around its ":" are ignored, and empty items are skipped. The
// category is the text before the item's last ":" and must not be empty; the
// level is decimal digits alone, 0 to 2147483647 (INT_MAX). A later item for
// the same category replaces an earlier one. Answers false, changing nothing,
// when the list is malformed.
PELLMAR_API bool ParseTraceSettings(const char* list);

// Where Trace writes. A null sink restores the default, standard error.
// The sink may be called from several threads at once.
//
// When SetTraceSink returns, no call of the sink it replaced is running or
// can start, so its context may be freed; only a call on the calling thread
// itself, when a sink swaps sinks, may still be on the stack. It waits for
// the calls running on other threads to return, so a sink must not wait for
// a thread that may be swapping sinks. A sink may call Trace (the line goes
// to the sink installed at that moment) and SetTraceSink. Swaps cannot wait
// for each other in a cycle, even two made at once from inside calls of one
// sink: each waits only for the calls of the sink that it replaced, and such
// a call that swaps in turn waits only for calls of newer sinks. Throws
// std::bad_alloc, changing nothing, when memory is exhausted.
//
// In the child of a fork, Trace and SetTraceSink work whatever the parent's
// other threads were doing: their calls of a sink at the fork do not exist in
// the child and are not waited for. A parent thread that held a lock of its
// own sink's at the fork still holds it in the child.
using TraceSink = void (*)(const char* line, void* context);
PELLMAR_API void SetTraceSink(TraceSink sink, void* context);

}  // namespace pellmar::trace

#endif  // PELLMAR_STANDIN_TRACE_SETTINGS_H_
