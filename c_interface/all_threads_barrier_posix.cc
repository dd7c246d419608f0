#include "all_threads_barrier.h"

#if defined(__linux__)
#include <unistd.h>

#include <linux/membarrier.h>
#include <sys/syscall.h>
#endif

namespace halvex::c_interface {

#if defined(__linux__)

namespace {

bool Membarrier(int command) noexcept {
  return syscall(SYS_membarrier, command, 0, 0) == 0;
}

}  // namespace

bool PrepareBarrierOnAllThreads() noexcept {
  return Membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED);
}

// The global command waits for every processor to pass a scheduling point,
// milliseconds rather than microseconds, but needs no registration.
bool BarrierOnAllThreads() noexcept {
  return Membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED) ||
         Membarrier(MEMBARRIER_CMD_GLOBAL);
}

#else

// No such barrier: the callers fence.
bool PrepareBarrierOnAllThreads() noexcept { return false; }

bool BarrierOnAllThreads() noexcept { return true; }

#endif

}  // namespace halvex::c_interface
