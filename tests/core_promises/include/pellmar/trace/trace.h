#ifndef PELLMAR_TRACE_TRACE_H_
#define PELLMAR_TRACE_TRACE_H_

// No more than the core library promises.

#include <cstdint>

namespace pellmar::trace {

std::int32_t TraceChangeCount();
bool TraceEnabled(const char* category, int level, bool inheritDefault);
void Trace(const char* line);

}  // namespace pellmar::trace

#endif  // PELLMAR_TRACE_TRACE_H_
