#ifndef HALVEX_C_INTERFACE_EXIT_GATE_H_
#define HALVEX_C_INTERFACE_EXIT_GATE_H_

// The calls that reach libhalvex's signals pass this gate. At the end of the
// process the library's exit step, which runs before libhalvex destroys the
// signals, closes it: later calls are refused, and the step waits a bounded
// time for the calls already inside to leave.

#include <atomic>
#include <chrono>
#include <cstdint>

namespace halvex::c_interface {

class ExitGate {
 public:
  // Counts the caller in; false, counting nothing, once the gate is closed.
  bool Enter() noexcept {
    if (state_.fetch_add(kOneCall, std::memory_order_seq_cst) & kClosed) {
      Leave();
      return false;
    }
    return true;
  }
  void Leave() noexcept {
    state_.fetch_sub(kOneCall, std::memory_order_seq_cst);
  }

  // Refuses every later Enter, then waits until no call is inside or
  // `bound` has passed; answers whether the calls left in time.
  bool CloseAndDrain(std::chrono::steady_clock::duration bound) noexcept;

 private:
  static constexpr std::uint64_t kClosed = 1;
  static constexpr std::uint64_t kOneCall = 2;
  std::atomic<std::uint64_t> state_{0};
};

ExitGate& SignalsGate() noexcept;

// One call's passage: open when the gate let it in.
class GatePass {
 public:
  GatePass() noexcept : open_(SignalsGate().Enter()) {}
  ~GatePass() {
    if (open_) SignalsGate().Leave();
  }
  GatePass(const GatePass&) = delete;
  GatePass& operator=(const GatePass&) = delete;

  explicit operator bool() const noexcept { return open_; }

 private:
  const bool open_;
};

}  // namespace halvex::c_interface

#endif  // HALVEX_C_INTERFACE_EXIT_GATE_H_
