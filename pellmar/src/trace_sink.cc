#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#if defined(_WIN32)
#include <windows.h>
#endif

#if defined(PELLMAR_WITH_CONTROLS)
#include <pellmar/controls.h>
#endif
#include <pellmar/standin/trace_settings.h>

#include "hazard_pointers.h"
#include "process_termination.h"

namespace pellmar {
namespace {

[[noreturn]] void TraceFailed() {
  throw std::runtime_error("trace output failed");
}

// A line that standard error refuses is dropped: a broken diagnostics
// channel must not stop the report that traced it.
#if defined(_WIN32)
// Through the handle, so the bytes arrive unchanged whatever mode the C
// runtime's stderr is in, and the host's stream keeps its mode.
void WriteToStandardError(const char* line, void*) noexcept {
  const HANDLE output = ::GetStdHandle(STD_ERROR_HANDLE);
  if (output == nullptr || output == INVALID_HANDLE_VALUE) return;
  std::size_t remaining = std::strlen(line);
  while (remaining != 0) {
    const DWORD chunk =
        remaining > 0x40000000u ? 0x40000000u : static_cast<DWORD>(remaining);
    DWORD written = 0;
    if (!::WriteFile(output, line, chunk, &written, nullptr) || written == 0) {
      return;
    }
    line += written;
    remaining -= written;
  }
}
#else
// The C library discards what a failed flush could not write, so a refused
// line never comes out later; the error flag is cleared for the next one.
void WriteToStandardError(const char* line, void*) noexcept {
  std::size_t remaining = std::strlen(line);
  while (remaining != 0) {
    errno = 0;
    const std::size_t written = std::fwrite(line, 1, remaining, stderr);
    line += written;
    remaining -= written;
    if (remaining == 0) break;
    std::clearerr(stderr);
    if (errno != EINTR) return;
  }
  if (std::fflush(stderr) != 0) std::clearerr(stderr);
}
#endif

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
#if defined(_WIN32)
// The last sink goes with the library when a host unloads it, else every
// reload would leave one behind. No thread is inside Trace by then.
struct SinkFreer {
  ~SinkFreer() {
    if (detail::ProcessTerminating()) return;
    const Sink* const sink = currentSink.load();
    if (sink != &initialSink) delete sink;
  }
} sinkFreer;
#endif

std::atomic<bool> traceThrows{false};

}  // namespace

namespace trace {

void Trace(const char* line) {
  if (traceThrows.load(std::memory_order_relaxed)) TraceFailed();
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

#if defined(PELLMAR_WITH_CONTROLS)
namespace controls {

void MakeTraceThrow(bool on) { traceThrows.store(on); }

}  // namespace controls
#endif
}  // namespace pellmar
