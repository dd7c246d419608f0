#ifndef HALVEX_C_INTERFACE_EXIT_GATE_H_
#define HALVEX_C_INTERFACE_EXIT_GATE_H_

// The calls that reach what libhalvex destroys at the end of the process
// (its signals and its handler maps) pass this gate. The library's exit step
// closes it before libhalvex destroys any of them: later calls are refused,
// and the step waits a bounded time for the calls already inside to leave.
//
// A thread counts its calls on a record of its own with plain stores; the
// closing side pays instead, with a barrier on every thread of the process.
// Threads without a record (more threads than records, or a system that
// refused one) count themselves on shared counters with locked operations.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "thread_record.h"

#if defined(__SANITIZE_THREAD__)
#define HALVEX_UNDER_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define HALVEX_UNDER_THREAD_SANITIZER 1
#endif
#endif

namespace halvex::c_interface {

class GatePass;

class ExitGate {
 public:
  static constexpr std::size_t kRecords = 128;

  // Counters shared by the threads without a record, on cache lines of
  // their own so that threads contend less.
  struct alignas(64) SharedCounter {
    std::atomic<std::uint32_t> inside{0};
  };

  // Whether callers must fence, for a process where the barrier on every
  // thread is not to be had; chosen at load, before any call.
  void SetCallersFence(bool fence) noexcept {
    callersFence_.store(fence, std::memory_order_relaxed);
  }

  // A free record for the calling thread, claimed; null when all are taken.
  ThreadRecord* ClaimRecord() noexcept;

  // Frees every record but `kept`: in a child process, whose other threads
  // are gone.
  void ReleaseRecordsBut(const ThreadRecord* kept) noexcept;

  // Refuses every later call, then waits until no call is inside or `bound`
  // has passed; answers whether the calls left in time.
  bool CloseAndDrain(std::chrono::steady_clock::duration bound) noexcept;

 private:
  friend class GatePass;

  // A power of two: SharedCounterIndex takes the hash's top four bits.
  static constexpr std::size_t kSharedCounters = 16;

  // Threads' stacks lie apart, so a hash of a stack address spreads threads
  // over the counters without a thread-local.
  static std::size_t SharedCounterIndex() noexcept {
    const char here = 0;
    const auto page =
        static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&here)) >>
        12;
    return static_cast<std::size_t>((page * 0x9E3779B97F4A7C15u) >> 60);
  }

  bool CallersFence() const noexcept {
#if defined(HALVEX_UNDER_THREAD_SANITIZER)
    // The thread sanitizer knows nothing of the barrier on every thread.
    return true;
#else
    return callersFence_.load(std::memory_order_relaxed);
#endif
  }

  ThreadRecord records_[kRecords];
  SharedCounter sharedCounters_[kSharedCounters];
  std::atomic<bool> closed_{false};
  std::atomic<bool> callersFence_{true};
};

extern ExitGate theExitGate;

// One call's passage: open when the gate let it in.
class GatePass {
 public:
  GatePass() noexcept {
    ThreadRecord* const record = ThisThreadsRecord();
    if (record == nullptr) {
      EnterShared();
      return;
    }
    // Only this thread writes its record: a count, as a callback may call
    // in again.
    depth_ = record->inside.load(std::memory_order_relaxed);
    if (theExitGate.CallersFence()) {
      record->inside.store(depth_ + 1, std::memory_order_seq_cst);
    } else {
      record->inside.store(depth_ + 1, std::memory_order_relaxed);
      // The closing side's barrier orders the store before the load.
      std::atomic_signal_fence(std::memory_order_seq_cst);
    }
    if (theExitGate.closed_.load(std::memory_order_seq_cst)) {
      record->inside.store(depth_, std::memory_order_release);
      return;
    }
    inside_ = &record->inside;
  }
  ~GatePass() {
    if (inside_ == nullptr) return;
    if (shared_) {
      inside_->fetch_sub(1, std::memory_order_release);
    } else {
      inside_->store(depth_, std::memory_order_release);
    }
  }
  GatePass(const GatePass&) = delete;
  GatePass& operator=(const GatePass&) = delete;

  explicit operator bool() const noexcept { return inside_ != nullptr; }

 private:
  // Counted on a shared counter; gives the thread a record for its later
  // calls while the gate is known to be open.
  void EnterShared() noexcept;

  std::atomic<std::uint32_t>* inside_ = nullptr;
  std::uint32_t depth_ = 0;
  bool shared_ = false;
};

// The exit step runs when the first of these is destroyed. One is built at
// load, after libhalvex's signals; a call that may have built a handler map
// builds one more right after it, so that the step also runs before that
// map is destroyed.
class ExitStepAt {
 public:
  ExitStepAt() noexcept = default;
  ~ExitStepAt();
  ExitStepAt(const ExitStepAt&) = delete;
  ExitStepAt& operator=(const ExitStepAt&) = delete;
};

}  // namespace halvex::c_interface

#endif  // HALVEX_C_INTERFACE_EXIT_GATE_H_
