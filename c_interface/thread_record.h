#ifndef HALVEX_C_INTERFACE_THREAD_RECORD_H_
#define HALVEX_C_INTERFACE_THREAD_RECORD_H_

// Each thread's record of its calls inside the exit gate, held in a slot
// of the system's per-thread storage and freed by the system when the
// thread ends.

#include <atomic>
#include <cstdint>

namespace halvex::c_interface {

struct alignas(64) ThreadRecord {
  // Written by its thread alone.
  std::atomic<std::uint32_t> inside{0};
  std::atomic<bool> claimed{false};
};

#if defined(_WIN32)
// The calling thread's record; null before it was given one.
ThreadRecord* ThisThreadsRecord() noexcept;
#else
// Read on every call. A few bytes of the static block, which the system
// keeps a reserve of for libraries loaded later.
extern thread_local constinit ThreadRecord* thisThreadsRecord
    __attribute__((tls_model("initial-exec")));

inline ThreadRecord* ThisThreadsRecord() noexcept { return thisThreadsRecord; }
#endif

// Gives the calling thread `record` until it ends; false when the system
// refused.
bool KeepThisThreadsRecord(ThreadRecord& record) noexcept;

// The slot, made at load and deleted at unload: once the library is gone,
// no thread's end may run its code.
class ThreadRecordSlot {
 public:
  ThreadRecordSlot() noexcept;
  ~ThreadRecordSlot();
  ThreadRecordSlot(const ThreadRecordSlot&) = delete;
  ThreadRecordSlot& operator=(const ThreadRecordSlot&) = delete;
};

}  // namespace halvex::c_interface

#endif  // HALVEX_C_INTERFACE_THREAD_RECORD_H_
