#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <pthread.h>
#include <time.h>

#if defined(__linux__)
#include <unistd.h>

#include <linux/membarrier.h>
#include <sys/syscall.h>
#endif

#include "hazard_pointers.h"
#include "hazard_pointers_platform.h"

namespace pellmar::detail {

thread_local constinit ThreadHazards threadHazards
    __attribute__((tls_model("initial-exec"))){nullptr, 0, false};

namespace {

struct RecordReleaser {
  bool armed = false;
  ~RecordReleaser() {
    ThreadHazards& mine = threadHazards;
    mine.ending = true;
    if (mine.record != nullptr && mine.depth == 0) ReleaseRecord(mine);
  }
};
thread_local RecordReleaser recordReleaser;

// Locks of writers, taken in the order they were registered, before the
// reclamation's own.
constexpr std::size_t kMaxForkLocks = 4;
std::mutex forkLocksMutex;
std::mutex* forkLocks[kMaxForkLocks];
std::size_t forkLockCount = 0;

void LockBeforeFork() noexcept {
  forkLocksMutex.lock();
  for (std::size_t i = 0; i < forkLockCount; ++i) forkLocks[i]->lock();
  RetiredObjectsMutex().lock();
}

void UnlockAfterFork() noexcept {
  RetiredObjectsMutex().unlock();
  for (std::size_t i = forkLockCount; i-- > 0;) forkLocks[i]->unlock();
  forkLocksMutex.unlock();
}

#if defined(__linux__)
std::uintptr_t OwnThreadId() noexcept {
  return static_cast<std::uintptr_t>(::syscall(SYS_gettid));
}
#else
// No way to ask whether another thread lives: records stay unnamed.
std::uintptr_t OwnThreadId() noexcept { return 0; }
#endif

// Only the forking thread lives on in the child, under an identifier of its
// own: the others can neither end their reads nor give their records back.
void ForgetOtherThreads() noexcept {
  HazardRecord* const own = threadHazards.record;
  for (HazardRecord* record = FirstRecord(); record != nullptr;
       record = record->nextRecord) {
    if (record == own) continue;
    ForgetOwner(*record);
    ClearSlots(*record);
    record->inUse.store(false, std::memory_order_release);
  }
  if (own != nullptr) {
    own->owner.store(OwnThreadId(), std::memory_order_release);
  }
  UnlockAfterFork();
}

// Handlers registered by a library that is unloaded are removed with it.
const int forkHandlers = [] {
  if (::pthread_atfork(LockBeforeFork, UnlockAfterFork, ForgetOtherThreads) !=
      0) {
    std::abort();
  }
  return 0;
}();

}  // namespace

HazardRecord* KeptRecord(const ThreadHazards&) noexcept { return nullptr; }

void KeepRecord(ThreadHazards& mine, HazardRecord* record) {
  if (!mine.ending) recordReleaser.armed = true;
  record->owner.store(OwnThreadId(), std::memory_order_release);
}

void ForgetOwner(HazardRecord& record) noexcept {
  record.owner.store(0, std::memory_order_release);
}

#if defined(__linux__)
// An identifier comes round again only once the system has handed out all
// the others: one that names no thread now cannot pass to a new owner of the
// record before the exchange.
bool TakeOverFromEndedOwner(HazardRecord& record) noexcept {
  std::uintptr_t owner = record.owner.load(std::memory_order_acquire);
  if (owner == 0) return false;
  const bool ended =
      ::syscall(SYS_tgkill, ::getpid(), owner, 0) != 0 && errno == ESRCH;
  return ended && record.owner.compare_exchange_strong(
                      owner, 0, std::memory_order_acq_rel);
}
#else
bool TakeOverFromEndedOwner(HazardRecord&) noexcept { return false; }
#endif

void SleepWhileMarked() noexcept {
  const timespec pause{0, 50'000};
  ::nanosleep(&pause, nullptr);
}

void HoldAcrossFork(std::mutex& lock) {
  std::lock_guard guard(forkLocksMutex);
  if (forkLockCount == kMaxForkLocks) std::abort();
  forkLocks[forkLockCount++] = &lock;
}

#if defined(__linux__)
bool RegisterProcessBarrier() noexcept {
  return ::syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0,
                   0) == 0;
}

void IssueProcessBarrier() noexcept {
  while (::syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) !=
         0) {
    // Registered, so only an interruption can fail it; going on unordered
    // would free objects under readers.
    if (errno != EINTR) std::abort();
  }
}
#else
bool RegisterProcessBarrier() noexcept { return false; }
void IssueProcessBarrier() noexcept {}
#endif

}  // namespace pellmar::detail
