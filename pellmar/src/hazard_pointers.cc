/*
 * Keeps a lock-free list of per-thread records whose slots name the objects being read, and
 * destroys replaced objects once those slots allow it. A thread's first guard claims a free record
 * or pushes a new one; deeper nesting adds chunks to it. Retire first waits for the marks of other
 * threads, then puts the object on a shared list and sweeps that list, so an object still marked
 * by its own retiring thread stays for a later call. Records in the list are never unlinked, which
 * lets writers walk it without a lock.
 */
#include "hazard_pointers.h"

#include <cstddef>
#include <mutex>
#include <thread>

#include "hazard_pointers_platform.h"
#include "process_termination.h"

namespace pellmar::detail {

std::atomic<bool> writersFlushReaders{false};

// The owner must be forgotten before inUse is cleared: afterwards another thread may claim the
// record and enter itself as owner.
void ReleaseRecord(ThreadHazards& mine) noexcept {
  ForgetOwner(*mine.record);
  mine.record->inUse.store(false, std::memory_order_release);
  mine.record = nullptr;
}

namespace {

std::atomic<HazardRecord*> records{nullptr};

std::atomic<bool> barrierForgone{false};

// Decided before any thread marks or waits, so both sides agree.
void ChooseBarrier() noexcept {
  // The static's initializer runs once, and threads arriving meanwhile block until it ends, so
  // none goes on with the choice still open.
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
    // The plain load skips records in use without a locked write to their cache line.
    if (!record->inUse.load(std::memory_order_relaxed) &&
        record->inUse.compare_exchange_strong(expected, true,
                                              std::memory_order_acquire)) {
      try {
        KeepRecord(mine, record);
      } catch (...) {
        // The record was claimed but not kept, so it goes back for other threads to use.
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
    // Deleting is allowed only because the record is not yet in the list, where writers could be
    // reading it.
    delete record;
    throw;
  }
  record->nextRecord = records.load(std::memory_order_relaxed);
  // A failed exchange reloads the current head into nextRecord, so the loop needs no body.
  while (!records.compare_exchange_weak(record->nextRecord, record,
                                        std::memory_order_acq_rel,
                                        std::memory_order_relaxed)) {
  }
  mine.record = record;
}

// Finds the slot for a nesting depth, adding chunks as needed: depth 9 passes the first chunk's 7
// slots and ends at slot 2 of the second.
std::atomic<const Retirable*>* SlotAt(HazardRecord& record, std::size_t depth) {
  HazardChunk* chunk = &record.chunk;
  for (; depth >= kSlotsPerChunk; depth -= kSlotsPerChunk) {
    HazardChunk* next = chunk->next.load(std::memory_order_relaxed);
    if (next == nullptr) {
      next = new HazardChunk;
      // Release order lets a writer that follows the link see the new chunk's slots as
      // initialized.
      chunk->next.store(next, std::memory_order_release);
    }
    chunk = next;
  }
  return &chunk->slots[depth];
}

template <class Record, class Visit>
void ForEachSlot(Record& record, Visit visit) {
  for (auto* chunk = &record.chunk; chunk != nullptr;
       chunk = chunk->next.load(std::memory_order_acquire)) {
    for (auto& slot : chunk->slots) visit(slot);
  }
}

bool Marks(const HazardRecord& record, const Retirable* object) noexcept {
  bool marked = false;
  ForEachSlot(record, [&](const std::atomic<const Retirable*>& slot) {
    if (slot.load(std::memory_order_seq_cst) == object) marked = true;
  });
  return marked;
}

constexpr unsigned kLooksBeforeSleeping = 64;
// Asking the system whether a thread lives costs more than a look.
constexpr unsigned kSleepsPerOwnerCheck = 16;

// A mark that outlasts the first looks may be one of a thread that was
// killed inside its read; its record is then cleared and given back.
void WaitWhileMarks(HazardRecord& record, const Retirable* object) noexcept {
  // Looks 0 to 63 only yield. Look 64 asks whether the owner has ended, and so does every 16th
  // after it (80, 96); the looks between them sleep.
  for (unsigned looks = 0; Marks(record, object); ++looks) {
    if (looks < kLooksBeforeSleeping) {
      std::this_thread::yield();
    } else if ((looks - kLooksBeforeSleeping) % kSleepsPerOwnerCheck == 0 &&
               TakeOverFromEndedOwner(record)) {
      // Slots are cleared before the record is freed; in the other order this could erase the
      // marks of a thread that had just claimed it.
      ClearSlots(record);
      record.inUse.store(false, std::memory_order_release);
    } else {
      SleepWhileMarked();
    }
  }
}

KeptAtTermination<std::mutex> retiredMutex;
// Retired objects that were still marked by the thread retiring them.
const Retirable* retired = nullptr;

}  // namespace

HazardRecord* FirstRecord() noexcept {
  return records.load(std::memory_order_acquire);
}

void ClearSlots(HazardRecord& record) noexcept {
  ForEachSlot(record, [](std::atomic<const Retirable*>& slot) {
    slot.store(nullptr, std::memory_order_release);
  });
}

std::mutex& RetiredObjectsMutex() noexcept { return *retiredMutex; }

std::atomic<const Retirable*>* AcquireSlot(ThreadHazards& mine) {
  if (mine.record == nullptr) AcquireRecord(mine);
  try {
    return SlotAt(*mine.record, mine.depth);
  } catch (...) {
    // The guard's constructor is about to fail, so no destructor will run to give back an ending
    // thread's record.
    if (mine.depth == 0 && mine.ending) ReleaseRecord(mine);
    throw;
  }
}

void WaitUntilUnmarked(const Retirable* object) noexcept {
  // Must come before any slot is read: it makes a reader's mark visible here, or else that
  // reader's second load sees the object replaced.
  FlushReaders();
  const HazardRecord* const own = threadHazards.record;
  for (HazardRecord* record = records.load(std::memory_order_acquire);
       record != nullptr; record = record->nextRecord) {
    // Waiting on the caller's own record would never end when it retires an object it is still
    // reading.
    if (record != own) WaitWhileMarks(*record, object);
  }
}

void Retire(const Retirable* object) noexcept {
  WaitUntilUnmarked(object);
  // From here on only the caller's own marks can keep the object.
  const HazardRecord* const own = threadHazards.record;
  // Null means that nothing can keep the object any longer, so the sweep below takes it in this
  // same call.
  object->retiredBy = own != nullptr && Marks(*own, object) ? own : nullptr;
  const Retirable* unmarked = nullptr;
  {
    std::lock_guard lock(*retiredMutex);
    object->nextRetired = retired;
    retired = object;
    // link points at the pointer that leads to the candidate, so the head is unlinked like any
    // other entry. The sweep covers objects retired earlier by any thread, not just this one.
    for (const Retirable** link = &retired; *link != nullptr;) {
      const Retirable* const candidate = *link;
      if (candidate->retiredBy != nullptr &&
          Marks(*candidate->retiredBy, candidate)) {
        link = &candidate->nextRetired;
      } else {
        *link = candidate->nextRetired;
        candidate->nextRetired = unmarked;
        unmarked = candidate;
      }
    }
  }
  // Destroyed after the lock is released, so a destructor that itself calls Retire does not block
  // on retiredMutex.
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

// The wish is stored before the choice is forced. If the barrier was already chosen, the store has
// no effect and the answer is false.
bool ForgoProcessBarrier() noexcept {
  barrierForgone.store(true, std::memory_order_relaxed);
  ChooseBarrier();
  return !writersFlushReaders.load(std::memory_order_relaxed);
}

}  // namespace pellmar::detail
