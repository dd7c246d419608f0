#include <atomic>
#include <cstdio>
#include <stdexcept>

#include <pellmar/controls.h>
#include <pellmar/trace/trace.h>

#include "hazard_pointers.h"

namespace pellmar {
namespace {

void WriteToStandardError(const char* line, void*) {
  std::fputs(line, stderr);
  std::fflush(stderr);
}

struct Sink : detail::Retirable {
  Sink(trace::TraceSink sinkWrite, void* sinkContext)
      : write(sinkWrite), context(sinkContext) {}
  const trace::TraceSink write;
  void* const context;
};

// Never retired: every later sink is a new object, so that a swap waits only
// for calls that began on the sink it replaced.
const Sink initialSink(WriteToStandardError, nullptr);
std::atomic<const Sink*> currentSink{&initialSink};

std::atomic<bool> traceThrows{false};

}  // namespace

namespace trace {

void Trace(const char* line) {
  if (traceThrows.load(std::memory_order_relaxed)) {
    throw std::runtime_error("trace output failed");
  }
  if (line == nullptr) return;
  detail::HazardGuard guard;
  const Sink* const sink = guard.Protect(currentSink);
  sink->write(line, sink->context);
}

void SetTraceSink(TraceSink write, void* context) {
  const Sink* const next = write ? new Sink(write, context)
                                 : new Sink(WriteToStandardError, nullptr);
  const Sink* const previous =
      currentSink.exchange(next, std::memory_order_seq_cst);
  if (previous == &initialSink) {
    detail::WaitUntilUnmarked(previous);
  } else {
    detail::Retire(previous);
  }
}

}  // namespace trace

namespace controls {

void MakeTraceThrow(bool on) { traceThrows.store(on); }

}  // namespace controls
}  // namespace pellmar
