#ifndef PELLMAR_SRC_HAZARD_POINTERS_H_
#define PELLMAR_SRC_HAZARD_POINTERS_H_

// Replacing an object that other threads read through one atomic pointer,
// and destroying the old one only once no reader can still hold it.
//
// A reader marks the object it uses in a slot of its own thread (a hazard
// pointer); slots of different threads never share a cache line, and a read
// writes nothing else. A writer publishes the new object with one exchange,
// then retires the old one: it waits until no other thread marks it and
// destroys it. Slots of a thread that ends are reused by later threads.
//
// A thread killed while it marks (TerminateThread) never unmarks: a writer
// that has waited a while asks the system whether the thread still lives,
// and clears the marks of one that is gone and gives its slots back. Where
// the system cannot tell, the writer waits on, sleeping between looks.
//
// Where the system offers a process-wide barrier (membarrier on Linux,
// FlushProcessWriteBuffers on Windows), the writer pays for the ordering
// that readers would otherwise need a locked instruction for, so a read is
// plain loads and stores.
//
// In the child of a fork only the forking thread's marks remain: the other
// threads' slots are cleared and their records given back.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <type_traits>

namespace pellmar::detail {

struct HazardRecord;

// An object that can be retired; the owner derives from it.
struct Retirable {
  virtual ~Retirable() = default;
  mutable const Retirable* nextRetired = nullptr;
  // Set when the retiring thread marked it itself: that thread's record, the
  // only one whose marks can still keep it.
  mutable const HazardRecord* retiredBy = nullptr;
};

// Marks one object while it lives. Guards of one thread nest to any depth
// (a trace sink that traces again); each ends on the thread that made it, in
// reverse order. Construction throws std::bad_alloc when a thread's first
// guard, or a deeper nesting than ever before, finds no memory for its slot.
class HazardGuard {
 public:
  HazardGuard();
  ~HazardGuard();
  HazardGuard(const HazardGuard&) = delete;
  HazardGuard& operator=(const HazardGuard&) = delete;

  // The object that `source` points to, marked until the guard ends.
  template <class T>
  T* Protect(const std::atomic<T*>& source) noexcept;

 private:
  std::atomic<const Retirable*>* slot_;
};

// Blocks until no thread other than the caller marks `object`, which the
// caller has already unlinked from every pointer that readers load; an object
// is published once and never again after it was replaced. Waits cannot form
// a cycle, even between readers that replace what they read: a waiting thread
// marks only objects older than the one it unlinked, and it is waited for
// only by the thread that unlinked one of those.
void WaitUntilUnmarked(const Retirable* object) noexcept;

// Destroys `object`, unlinked as for WaitUntilUnmarked, once no thread marks
// it: after waiting for the other threads, at once, or, when the calling
// thread marks it itself (a reader that replaces the object it is reading),
// at the first Retire after that thread's mark has ended. A mark that another
// thread makes after the wait is only a reader's look before it sees the
// object replaced, and keeps nothing.
void Retire(const Retirable* object) noexcept;

// A lock that a writer holds while it retires: taken before a fork and
// released after it on both sides, so that the child finds it free.
// Registered once, at most a few.
void HoldAcrossFork(std::mutex& lock);

// How many threads' slots exist: the most threads that ever marked at once.
std::size_t HazardRecordCount() noexcept;

// Readers and writers use the locked orderings, as on a system without a
// process-wide barrier. Answers whether they do: a thread that marked or
// waited before has fixed the choice.
bool ForgoProcessBarrier() noexcept;

// ---------------------------------------------------------------------------
// The machinery under the guard.

// Set once before a thread's first mark, never changed afterwards.
extern std::atomic<bool> writersFlushReaders;

inline constexpr std::size_t kCacheLine = 64;
inline constexpr std::size_t kSlotsPerChunk = 7;

struct alignas(kCacheLine) HazardChunk {
  std::atomic<const Retirable*> slots[kSlotsPerChunk];
  // Deeper nesting than the chunk holds; written by the owner only.
  std::atomic<HazardChunk*> next{nullptr};
};

// One thread's slots at a time; never freed, reused after the thread ends.
struct HazardRecord {
  HazardChunk chunk;
  std::atomic<bool> inUse{true};
  // The system's identifier of the thread that holds the record, 0 while
  // free or where the system cannot tell whether a thread lives.
  std::atomic<std::uintptr_t> owner{0};
  // What the system's part keeps beside it: on Windows a handle on the
  // owner, so that its identifier names no other thread meanwhile.
  std::uintptr_t ownerPin = 0;
  HazardRecord* nextRecord = nullptr;
};

struct ThreadHazards {
  HazardRecord* record;
  std::size_t depth;
  // The thread is ending: a guard made now gives its record back at once.
  bool ending;
};

#if defined(_WIN32)
extern thread_local constinit ThreadHazards threadHazards;
#else
// Reached on every read; the library is loaded with its host, not later.
extern thread_local constinit ThreadHazards threadHazards
    __attribute__((tls_model("initial-exec")));
#endif

// The slot for a thread without a record yet, or nested deeper than its
// first chunk: may allocate.
std::atomic<const Retirable*>* AcquireSlot(ThreadHazards& mine);
void ReleaseRecord(ThreadHazards& mine) noexcept;

inline HazardGuard::HazardGuard() {
  ThreadHazards& mine = threadHazards;
  if (mine.record != nullptr && mine.depth < kSlotsPerChunk) [[likely]] {
    slot_ = &mine.record->chunk.slots[mine.depth];
  } else {
    slot_ = AcquireSlot(mine);
  }
  ++mine.depth;
}

inline HazardGuard::~HazardGuard() {
  slot_->store(nullptr, std::memory_order_release);
  ThreadHazards& mine = threadHazards;
  if (--mine.depth == 0 && mine.ending) [[unlikely]] {
    ReleaseRecord(mine);
  }
}

template <class T>
T* HazardGuard::Protect(const std::atomic<T*>& source) noexcept {
  static_assert(std::is_base_of_v<Retirable, T>);
  T* object = source.load(std::memory_order_acquire);
  if (writersFlushReaders.load(std::memory_order_relaxed)) {
    for (;;) {
      slot_->store(object, std::memory_order_release);
      // The writer's process-wide barrier orders the store before the load.
      std::atomic_signal_fence(std::memory_order_seq_cst);
      T* const again = source.load(std::memory_order_acquire);
      if (again == object) return object;
      object = again;
    }
  }
  for (;;) {
    slot_->store(object, std::memory_order_seq_cst);
    T* const again = source.load(std::memory_order_seq_cst);
    if (again == object) return object;
    object = again;
  }
}

}  // namespace pellmar::detail

#endif  // PELLMAR_SRC_HAZARD_POINTERS_H_
