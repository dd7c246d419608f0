#ifndef HALVEX_C_INTERFACE_EXIT_GATE_H_
#define HALVEX_C_INTERFACE_EXIT_GATE_H_

// The calls that reach what libhalvex destroys at the end of the process
// (its signals and its handler maps) pass this gate. The library's exit step
// closes it before libhalvex destroys any of them: later calls are refused,
// and the step waits a bounded time for the calls already inside to leave.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace halvex::c_interface {

class ExitGate {
 public:
  // Threads count themselves in on counters of their own cache lines, so
  // that lookups from many threads do not contend on one.
  struct alignas(64) Counter {
    std::atomic<std::uint32_t> inside{0};
  };

  // The caller's counter, counted in; null, counting nothing, once closed.
  Counter* Enter() noexcept {
    Counter& counter = counters_[CounterIndex()];
    counter.inside.fetch_add(1, std::memory_order_seq_cst);
    if (closed_.load(std::memory_order_seq_cst)) {
      Leave(counter);
      return nullptr;
    }
    return &counter;
  }
  static void Leave(Counter& counter) noexcept {
    counter.inside.fetch_sub(1, std::memory_order_release);
  }

  // Refuses every later Enter, then waits until no call is inside or
  // `bound` has passed; answers whether the calls left in time.
  bool CloseAndDrain(std::chrono::steady_clock::duration bound) noexcept;

 private:
  // A power of two: CounterIndex takes the hash's top four bits.
  static constexpr std::size_t kCounters = 16;

  // Threads' stacks lie apart, so a hash of a stack address tells threads
  // apart without a thread-local.
  static std::size_t CounterIndex() noexcept {
    const char here = 0;
    const auto page =
        static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&here)) >>
        12;
    return static_cast<std::size_t>((page * 0x9E3779B97F4A7C15u) >> 60);
  }

  Counter counters_[kCounters];
  std::atomic<bool> closed_{false};
};

ExitGate& TheExitGate() noexcept;

// One call's passage: open when the gate let it in.
class GatePass {
 public:
  GatePass() noexcept : counter_(TheExitGate().Enter()) {}
  ~GatePass() {
    if (counter_ != nullptr) ExitGate::Leave(*counter_);
  }
  GatePass(const GatePass&) = delete;
  GatePass& operator=(const GatePass&) = delete;

  explicit operator bool() const noexcept { return counter_ != nullptr; }

 private:
  ExitGate::Counter* const counter_;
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
