#include "exit_gate.h"

#include <thread>

#include "platform/process_end.h"
#include "subscription_table.h"

namespace halvex::c_interface {
namespace {

// A call still inside after this is a callback that does not return: the
// process ends all the same.
constexpr std::chrono::milliseconds kDrainBound{1000};

constinit ExitGate signalsGate;

// Built at load, after libhalvex's signals, so run before they are destroyed.
struct ExitStep {
  ~ExitStep() {
    // The other threads are gone, perhaps inside a call, and may hold the
    // locks that disconnecting takes.
    if (platform::ProcessIsEnding()) return;
    signalsGate.CloseAndDrain(kDrainBound);
    Subscriptions().Close();
  }
} exitStep;

}  // namespace

bool ExitGate::CloseAndDrain(
    std::chrono::steady_clock::duration bound) noexcept {
  state_.fetch_or(kClosed, std::memory_order_seq_cst);
  const auto deadline = std::chrono::steady_clock::now() + bound;
  auto pause = std::chrono::microseconds(10);
  while (state_.load(std::memory_order_seq_cst) != kClosed) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(pause);
    if (pause < std::chrono::milliseconds(1)) pause *= 2;
  }
  return true;
}

ExitGate& SignalsGate() noexcept { return signalsGate; }

}  // namespace halvex::c_interface
