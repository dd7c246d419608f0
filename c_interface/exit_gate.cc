#include "exit_gate.h"

#include <thread>

#include "all_threads_barrier.h"
#include "platform/process_end.h"
#include "subscription_table.h"

namespace halvex::c_interface {

constinit ExitGate theExitGate;

namespace {

// A call still inside after this is a callback that does not return: the
// process ends all the same.
constexpr std::chrono::milliseconds kDrainBound{1000};

std::atomic<bool> exitStepRan{false};

// Before the exit step, destroyed after it: the drain reads the records.
const ThreadRecordSlot threadRecordSlot;

struct BarrierPreparedAtLoad {
  BarrierPreparedAtLoad() noexcept {
    theExitGate.SetCallersFence(!PrepareBarrierOnAllThreads());
  }
};
const BarrierPreparedAtLoad barrierPreparedAtLoad;

const ExitStepAt exitStepAtLoad;

}  // namespace

void GatePass::EnterShared() noexcept {
  ExitGate& gate = theExitGate;
  std::atomic<std::uint32_t>& counter =
      gate.sharedCounters_[ExitGate::SharedCounterIndex()].inside;
  counter.fetch_add(1, std::memory_order_seq_cst);
  if (gate.closed_.load(std::memory_order_seq_cst)) {
    counter.fetch_sub(1, std::memory_order_release);
    return;
  }
  inside_ = &counter;
  shared_ = true;
  // Inside, so the slot is not deleted meanwhile.
  if (ThreadRecord* const record = gate.ClaimRecord()) {
    if (!KeepThisThreadsRecord(*record)) {
      record->claimed.store(false, std::memory_order_release);
    }
  }
}

ThreadRecord* ExitGate::ClaimRecord() noexcept {
  for (ThreadRecord& record : records_) {
    if (!record.claimed.load(std::memory_order_relaxed) &&
        !record.claimed.exchange(true, std::memory_order_acquire)) {
      return &record;
    }
  }
  return nullptr;
}

void ExitGate::ReleaseRecordsBut(const ThreadRecord* kept) noexcept {
  for (ThreadRecord& record : records_) {
    if (&record == kept) continue;
    record.inside.store(0, std::memory_order_relaxed);
    record.claimed.store(false, std::memory_order_release);
  }
}

ExitStepAt::~ExitStepAt() {
  // The other threads are gone, perhaps inside a call, and may hold the
  // locks that disconnecting takes.
  if (platform::ProcessIsEnding()) return;
  if (exitStepRan.exchange(true)) return;
  theExitGate.CloseAndDrain(kDrainBound);
  Subscriptions().Close();
}

bool ExitGate::CloseAndDrain(
    std::chrono::steady_clock::duration bound) noexcept {
  closed_.store(true, std::memory_order_seq_cst);
  // Every record's count stored before this is seen below; a count stored
  // after it is followed by a load that sees the gate closed.
  const bool barrierRan = BarrierOnAllThreads();
  const auto deadline = std::chrono::steady_clock::now() + bound;
  auto pause = std::chrono::microseconds(10);
  const auto drained = [&](const std::atomic<std::uint32_t>& inside) {
    while (inside.load(std::memory_order_seq_cst) != 0) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(pause);
      if (pause < std::chrono::milliseconds(1)) pause *= 2;
    }
    return true;
  };
  for (const ThreadRecord& record : records_) {
    if (!drained(record.inside)) return false;
  }
  for (const SharedCounter& counter : sharedCounters_) {
    if (!drained(counter.inside)) return false;
  }
  return barrierRan || CallersFence();
}

}  // namespace halvex::c_interface
