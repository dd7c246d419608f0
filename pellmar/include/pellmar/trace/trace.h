#ifndef PELLMAR_TRACE_TRACE_H_
#define PELLMAR_TRACE_TRACE_H_

// Diagnostic trace output under categories and levels. The settings name, per
// category, the highest level that is traced; how they are given is the
// stand-in's own (<pellmar/standin/trace_settings.h>). Every function may be
// called from any thread.

#include <cstdint>

#include <pellmar/export.h>

namespace pellmar::trace {

// A value that changes whenever the settings change, so that a caller may keep
// an answer of TraceEnabled until it moves. Never -1.
PELLMAR_API std::int32_t TraceChangeCount() noexcept;

// Whether a line of `category` at `level` is traced: true when `level` is at
// most the category's highest level. `inheritDefault` says whether a category
// without a setting of its own goes by the "*" default; when false, only the
// category's own setting can enable it. A null category is never traced.
PELLMAR_API bool TraceEnabled(const char* category, int level,
                              bool inheritDefault);

// Writes one whole line, with its line end, to the sink, and passes on what
// the sink throws. The default sink passes the bytes to standard error
// unchanged (on Windows through the handle, whatever the mode of the C
// runtime's stream) and never throws: a line that standard error refuses (a
// failed write or flush, a closed or full output, a process without
// standard error) is dropped, and the next line is tried afresh.
PELLMAR_API void Trace(const char* line);

}  // namespace pellmar::trace

#endif  // PELLMAR_TRACE_TRACE_H_
