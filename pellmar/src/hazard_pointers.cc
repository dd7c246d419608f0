#include "hazard_pointers.h"

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <thread>

#if defined(_WIN32)
#include <new>
#include <windows.h>
#endif

#if defined(__linux__)
#include <cerrno>
#include <unistd.h>

#include <linux/membarrier.h>
#include <sys/syscall.h>
#endif

namespace pellmar::detail {

std::atomic<bool> writersFlushReaders{false};

#if defined(_WIN32)
thread_local constinit ThreadHazards threadHazards{nullptr, 0, false};
#else
thread_local constinit ThreadHazards threadHazards
    __attribute__((tls_model("initial-exec"))){nullptr, 0, false};
#endif

void ReleaseRecord(ThreadHazards& mine) noexcept {
  mine.record->inUse.store(false, std::memory_order_release);
  mine.record = nullptr;
}

namespace {

std::atomic<HazardRecord*> records{nullptr};

#if defined(_WIN32)
// The records go with the library when a host unloads it, else every reload
// would leave the unloading thread's behind; no thread can use them by then.
// At process exit the other threads are gone. Destroyed after the fiber slot
// below, whose callbacks still give records back.
struct RecordsFreer {
  ~RecordsFreer() {
    for (HazardRecord* record = records.load(); record != nullptr;) {
      HazardRecord* const next = record->nextRecord;
      for (HazardChunk* chunk = record->chunk.next.load(); chunk != nullptr;) {
        HazardChunk* const after = chunk->next.load();
        delete chunk;
        chunk = after;
      }
      delete record;
      record = next;
    }
  }
} recordsFreer;
#endif

#if defined(_WIN32)
// Thread-locals are emulated here, and a thread's may be destroyed before its
// thread-local destructors run, so the record is held in fiber-local storage
// too: its callback runs once the thread's destructors have, and a thread
// whose emulated thread-local was destroyed and made afresh finds its record
// there again.
void WINAPI GiveRecordBack(void* record) {
  if (record != nullptr) {
    static_cast<HazardRecord*>(record)->inUse.store(false,
                                                    std::memory_order_release);
  }
}

class FiberRecordSlot {
 public:
  FiberRecordSlot() : index_(::FlsAlloc(GiveRecordBack)) {
    if (index_ == FLS_OUT_OF_INDEXES) throw std::bad_alloc();
  }
  // Unloaded with the library: the records stay, the callback must not.
  ~FiberRecordSlot() { ::FlsFree(index_); }
  FiberRecordSlot(const FiberRecordSlot&) = delete;
  FiberRecordSlot& operator=(const FiberRecordSlot&) = delete;

  HazardRecord* Get() const noexcept {
    return static_cast<HazardRecord*>(::FlsGetValue(index_));
  }
  void Set(HazardRecord* record) const {
    if (!::FlsSetValue(index_, record)) throw std::bad_alloc();
  }

 private:
  const DWORD index_;
};

const FiberRecordSlot& OwnRecordSlot() {
  static const FiberRecordSlot slot;
  return slot;
}

HazardRecord* KeptRecord() { return OwnRecordSlot().Get(); }
void KeepRecord(HazardRecord* record) { OwnRecordSlot().Set(record); }
#else
struct RecordReleaser {
  bool armed = false;
  ~RecordReleaser() {
    ThreadHazards& mine = threadHazards;
    mine.ending = true;
    if (mine.record != nullptr && mine.depth == 0) ReleaseRecord(mine);
  }
};
thread_local RecordReleaser recordReleaser;

HazardRecord* KeptRecord() { return nullptr; }
void KeepRecord(HazardRecord*) {
  if (!threadHazards.ending) recordReleaser.armed = true;
}
#endif

bool RegisterProcessBarrier() noexcept {
#if defined(__linux__)
  return ::syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0,
                   0) == 0;
#else
  return false;
#endif
}

// Decided before any thread marks or waits, so both sides agree.
void ChooseBarrier() noexcept {
  static const bool chosen = [] {
    writersFlushReaders.store(RegisterProcessBarrier(),
                              std::memory_order_relaxed);
    return true;
  }();
  static_cast<void>(chosen);
}

// Makes every thread's marks made before now visible to the loads after it.
void FlushReaders() noexcept {
  ChooseBarrier();
#if defined(__linux__)
  if (!writersFlushReaders.load(std::memory_order_relaxed)) return;
  while (::syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) !=
         0) {
    // Registered, so only an interruption can fail it; going on unordered
    // would free objects under readers.
    if (errno != EINTR) std::abort();
  }
#endif
}

void AcquireRecord(ThreadHazards& mine) {
  ChooseBarrier();
  if (HazardRecord* kept = KeptRecord()) {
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
        KeepRecord(record);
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
    KeepRecord(record);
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

template <class Visit>
void ForEachSlot(const HazardRecord& record, Visit visit) {
  for (const HazardChunk* chunk = &record.chunk; chunk != nullptr;
       chunk = chunk->next.load(std::memory_order_acquire)) {
    for (const std::atomic<const Retirable*>& slot : chunk->slots) visit(slot);
  }
}

bool MarkedByAnyThread(const Retirable* object) noexcept {
  bool marked = false;
  for (const HazardRecord* record = records.load(std::memory_order_acquire);
       record != nullptr && !marked; record = record->nextRecord) {
    ForEachSlot(*record, [&](const std::atomic<const Retirable*>& slot) {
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
  for (const HazardRecord* record = records.load(std::memory_order_acquire);
       record != nullptr; record = record->nextRecord) {
    if (record == own) continue;
    ForEachSlot(*record, [&](const std::atomic<const Retirable*>& slot) {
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

}  // namespace pellmar::detail
