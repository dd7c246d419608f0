#include <atomic>
#include <windows.h>

#include "platform/process_end.h"
#include "thread_record.h"

namespace halvex::c_interface {
namespace {

// Read by callers racing the unload's freeing.
std::atomic<DWORD> recordIndex{FLS_OUT_OF_INDEXES};

void WINAPI ReleaseRecord(void* record) {
  if (record == nullptr) return;
  static_cast<ThreadRecord*>(record)->claimed.store(false,
                                                    std::memory_order_release);
}

}  // namespace

ThreadRecord* ThisThreadsRecord() noexcept {
  const DWORD index = recordIndex.load(std::memory_order_relaxed);
  if (index == FLS_OUT_OF_INDEXES) return nullptr;
  return static_cast<ThreadRecord*>(FlsGetValue(index));
}

bool KeepThisThreadsRecord(ThreadRecord& record) noexcept {
  const DWORD index = recordIndex.load(std::memory_order_relaxed);
  return index != FLS_OUT_OF_INDEXES && FlsSetValue(index, &record) != 0;
}

ThreadRecordSlot::ThreadRecordSlot() noexcept {
  recordIndex.store(FlsAlloc(&ReleaseRecord), std::memory_order_relaxed);
}

// Freeing the slot runs its callback for every thread that holds a record.
// At the end of the process the other threads are gone and nothing is freed.
ThreadRecordSlot::~ThreadRecordSlot() {
  if (platform::ProcessIsEnding()) return;
  const DWORD index =
      recordIndex.exchange(FLS_OUT_OF_INDEXES, std::memory_order_relaxed);
  if (index != FLS_OUT_OF_INDEXES) FlsFree(index);
}

}  // namespace halvex::c_interface
