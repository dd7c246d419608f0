#include "hazard_pointers.h"

#include <chrono>
#include <cstddef>
#include <mutex>
#include <thread>

#include "hazard_pointers_platform.h"

namespace pellmar::detail {

std::atomic<bool> writersFlushReaders{false};

void ReleaseRecord(ThreadHazards& mine) noexcept {
  mine.record->inUse.store(false, std::memory_order_release);
  mine.record = nullptr;
}

namespace {

std::atomic<HazardRecord*> records{nullptr};

std::atomic<bool> barrierForgone{false};

// Decided before any thread marks or waits, so both sides agree.
void ChooseBarrier() noexcept {
  static const bool chosen = [] {
    writersFlushReaders.store(!barrierForgone.load(std::memory_order_relaxed) &&
                                  RegisterProcessBarrier(),
                              std::memory_order_relaxed);
    return true;
  }();
  static_cast<void>(chosen);
}

void FlushReaders() noexcept {
  ChooseBarrier();
  if (writersFlushReaders.load(std::memory_order_relaxed)) {
    IssueProcessBarrier();
  }
}

void AcquireRecord(ThreadHazards& mine) {
  ChooseBarrier();
  if (HazardRecord* kept = KeptRecord(mine)) {
    mine.record = kept;
    return;
  }
  for (HazardRecord* record = records.load(std::memory_order_acquire);
       record != nullptr; record = record->nextRecord) {
    bool expected = false;
    if (!record->inUse.load(std::memory_order_relaxed) &&
        record->inUse.compare_exchange_strong(expected, true,
                                              std::memory_order_acquire)) {
      try {
        KeepRecord(mine, record);
      } catch (...) {
        record->inUse.store(false, std::memory_order_release);
        throw;
      }
      mine.record = record;
      return;
    }
  }
  auto* record = new HazardRecord;
  try {
    KeepRecord(mine, record);
  } catch (...) {
    delete record;
    throw;
  }
  record->nextRecord = records.load(std::memory_order_relaxed);
  while (!records.compare_exchange_weak(record->nextRecord, record,
                                        std::memory_order_acq_rel,
                                        std::memory_order_relaxed)) {
  }
  mine.record = record;
}

std::atomic<const Retirable*>* SlotAt(HazardRecord& record, std::size_t depth) {
  HazardChunk* chunk = &record.chunk;
  for (; depth >= kSlotsPerChunk; depth -= kSlotsPerChunk) {
    HazardChunk* next = chunk->next.load(std::memory_order_relaxed);
    if (next == nullptr) {
      next = new HazardChunk;
      chunk->next.store(next, std::memory_order_release);
    }
    chunk = next;
  }
  return &chunk->slots[depth];
}

template <class Slot, class Visit>
void ForEachSlot(HazardRecord& record, Visit visit) {
  for (HazardChunk* chunk = &record.chunk; chunk != nullptr;
       chunk = chunk->next.load(std::memory_order_acquire)) {
    for (Slot& slot : chunk->slots) visit(slot);
  }
}

bool MarkedByAnyThread(const Retirable* object) noexcept {
  bool marked = false;
  for (HazardRecord* record = records.load(std::memory_order_acquire);
       record != nullptr && !marked; record = record->nextRecord) {
    ForEachSlot<const std::atomic<const Retirable*>>(
        *record, [&](const std::atomic<const Retirable*>& slot) {
          if (slot.load(std::memory_order_seq_cst) == object) marked = true;
        });
  }
  return marked;
}

void PauseWhileMarked(unsigned& tries) noexcept {
  if (++tries < 64) {
    std::this_thread::yield();
  } else {
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

std::mutex retiredMutex;
// Retired objects that were still marked by the thread retiring them.
const Retirable* retired = nullptr;

}  // namespace

HazardRecord* FirstRecord() noexcept {
  return records.load(std::memory_order_acquire);
}

void ClearSlots(HazardRecord& record) noexcept {
  ForEachSlot<std::atomic<const Retirable*>>(
      record, [](std::atomic<const Retirable*>& slot) {
        slot.store(nullptr, std::memory_order_release);
      });
}

std::mutex& RetiredObjectsMutex() noexcept { return retiredMutex; }

std::atomic<const Retirable*>* AcquireSlot(ThreadHazards& mine) {
  if (mine.record == nullptr) AcquireRecord(mine);
  try {
    return SlotAt(*mine.record, mine.depth);
  } catch (...) {
    if (mine.depth == 0 && mine.ending) ReleaseRecord(mine);
    throw;
  }
}

void WaitUntilUnmarked(const Retirable* object) noexcept {
  FlushReaders();
  const HazardRecord* const own = threadHazards.record;
  for (HazardRecord* record = records.load(std::memory_order_acquire);
       record != nullptr; record = record->nextRecord) {
    if (record == own) continue;
    ForEachSlot<const std::atomic<const Retirable*>>(
        *record, [&](const std::atomic<const Retirable*>& slot) {
          unsigned tries = 0;
          while (slot.load(std::memory_order_seq_cst) == object) {
            PauseWhileMarked(tries);
          }
        });
  }
}

void Retire(const Retirable* object) noexcept {
  WaitUntilUnmarked(object);
  const Retirable* unmarked = nullptr;
  {
    std::lock_guard lock(retiredMutex);
    object->nextRetired = retired;
    retired = object;
    for (const Retirable** link = &retired; *link != nullptr;) {
      const Retirable* const candidate = *link;
      if (MarkedByAnyThread(candidate)) {
        link = &candidate->nextRetired;
      } else {
        *link = candidate->nextRetired;
        candidate->nextRetired = unmarked;
        unmarked = candidate;
      }
    }
  }
  while (unmarked != nullptr) {
    const Retirable* const next = unmarked->nextRetired;
    delete unmarked;
    unmarked = next;
  }
}

std::size_t HazardRecordCount() noexcept {
  std::size_t count = 0;
  for (const HazardRecord* record = records.load(std::memory_order_acquire);
       record != nullptr; record = record->nextRecord) {
    ++count;
  }
  return count;
}

bool ForgoProcessBarrier() noexcept {
  barrierForgone.store(true, std::memory_order_relaxed);
  ChooseBarrier();
  return !writersFlushReaders.load(std::memory_order_relaxed);
}

}  // namespace pellmar::detail
