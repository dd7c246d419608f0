#include "exit_gate.h"

#include <thread>

#include "platform/process_end.h"
#include "subscription_table.h"

namespace halvex::c_interface {
namespace {

// A call still inside after this is a callback that does not return: the
// process ends all the same.
constexpr std::chrono::milliseconds kDrainBound{1000};

constinit ExitGate exitGate;

std::atomic<bool> exitStepRan{false};

const ExitStepAt exitStepAtLoad;

}  // namespace

ExitStepAt::~ExitStepAt() {
  // The other threads are gone, perhaps inside a call, and may hold the
  // locks that disconnecting takes.
  if (platform::ProcessIsEnding()) return;
  if (exitStepRan.exchange(true)) return;
  exitGate.CloseAndDrain(kDrainBound);
  Subscriptions().Close();
}

bool ExitGate::CloseAndDrain(
    std::chrono::steady_clock::duration bound) noexcept {
  closed_.store(true, std::memory_order_seq_cst);
  const auto deadline = std::chrono::steady_clock::now() + bound;
  auto pause = std::chrono::microseconds(10);
  for (const Counter& counter : counters_) {
    while (counter.inside.load(std::memory_order_seq_cst) != 0) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(pause);
      if (pause < std::chrono::milliseconds(1)) pause *= 2;
    }
  }
  return true;
}

ExitGate& TheExitGate() noexcept { return exitGate; }

}  // namespace halvex::c_interface
