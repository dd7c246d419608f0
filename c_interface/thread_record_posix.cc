#include <atomic>
#include <pthread.h>

#include "exit_gate.h"
#include "thread_record.h"

namespace halvex::c_interface {
namespace {

pthread_key_t recordKey;
// Read by callers racing the deletion at the end of the process.
std::atomic<bool> recordKeyMade{false};

// A call from a later destructor of the ending thread then takes the shared
// counters again.
void ReleaseRecord(void* record) {
  thisThreadsRecord = nullptr;
  static_cast<ThreadRecord*>(record)->claimed.store(false,
                                                    std::memory_order_release);
}

// A child process has only the thread that forked.
void ReleaseOtherThreadsRecords() {
  theExitGate.ReleaseRecordsBut(ThisThreadsRecord());
}

}  // namespace

thread_local constinit ThreadRecord* thisThreadsRecord
    __attribute__((tls_model("initial-exec"))) = nullptr;

// The key's value frees the record when the thread ends.
bool KeepThisThreadsRecord(ThreadRecord& record) noexcept {
  if (!recordKeyMade.load(std::memory_order_relaxed) ||
      pthread_setspecific(recordKey, &record) != 0) {
    return false;
  }
  thisThreadsRecord = &record;
  return true;
}

// The fork handler is dropped with the library by the C library itself.
ThreadRecordSlot::ThreadRecordSlot() noexcept {
  if (pthread_key_create(&recordKey, &ReleaseRecord) != 0) return;
  if (pthread_atfork(nullptr, nullptr, &ReleaseOtherThreadsRecords) != 0) {
    pthread_key_delete(recordKey);
    return;
  }
  recordKeyMade.store(true, std::memory_order_relaxed);
}

ThreadRecordSlot::~ThreadRecordSlot() {
  if (!recordKeyMade.exchange(false, std::memory_order_relaxed)) return;
  pthread_key_delete(recordKey);
}

}  // namespace halvex::c_interface
