#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <pthread.h>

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

// Only the forking thread lives on in the child: the others can neither end
// their reads nor give their records back.
void ForgetOtherThreads() noexcept {
  const HazardRecord* const own = threadHazards.record;
  for (HazardRecord* record = FirstRecord(); record != nullptr;
       record = record->nextRecord) {
    if (record == own) continue;
    ClearSlots(*record);
    record->inUse.store(false, std::memory_order_release);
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

void KeepRecord(ThreadHazards& mine, HazardRecord*) {
  if (!mine.ending) recordReleaser.armed = true;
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
