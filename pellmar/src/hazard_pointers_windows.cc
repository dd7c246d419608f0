#include <mutex>
#include <new>
#include <windows.h>

#include "hazard_pointers.h"
#include "hazard_pointers_platform.h"

namespace pellmar::detail {

thread_local constinit ThreadHazards threadHazards{nullptr, 0, false};

namespace {

// The records go with the library when a host unloads it, else every reload
// would leave the unloading thread's behind; no thread can use them by then.
// At process exit the other threads are gone. Built at load, so destroyed
// after the fiber slot below, whose callbacks still give records back.
struct RecordsFreer {
  ~RecordsFreer() {
    for (HazardRecord* record = FirstRecord(); record != nullptr;) {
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

void WINAPI GiveRecordBack(void* record);

// Thread-locals are emulated here, and a thread's callbacks run in no fixed
// order: its fiber-local callback may run before or after its thread-local
// destructors, which may mark again, and its emulated thread-locals may be
// destroyed and made afresh. So the record is held in fiber-local storage,
// whose callback gives it back with its slots cleared (a thread that ends
// inside a read, without unwinding, leaves no mark), and a native
// thread-local flag, which outlives both, tells a later mark on the same
// thread that it must give its record back itself.
class ThreadEndWatch {
 public:
  ThreadEndWatch()
      : recordIndex_(::FlsAlloc(GiveRecordBack)), endedIndex_(::TlsAlloc()) {
    if (recordIndex_ == FLS_OUT_OF_INDEXES ||
        endedIndex_ == TLS_OUT_OF_INDEXES) {
      throw std::bad_alloc();
    }
  }
  // Unloaded with the library: the records stay, the callback must not.
  ~ThreadEndWatch() {
    ::FlsFree(recordIndex_);
    ::TlsFree(endedIndex_);
  }
  ThreadEndWatch(const ThreadEndWatch&) = delete;
  ThreadEndWatch& operator=(const ThreadEndWatch&) = delete;

  HazardRecord* Record() const noexcept {
    return static_cast<HazardRecord*>(::FlsGetValue(recordIndex_));
  }
  void Keep(HazardRecord* record) const {
    if (!::FlsSetValue(recordIndex_, record)) throw std::bad_alloc();
  }
  bool Ended() const noexcept { return ::TlsGetValue(endedIndex_) != nullptr; }
  void MarkEnded() const noexcept {
    static int ended;
    ::TlsSetValue(endedIndex_, &ended);
  }

 private:
  const DWORD recordIndex_;
  const DWORD endedIndex_;
};

const ThreadEndWatch& Watch() {
  static const ThreadEndWatch watch;
  return watch;
}

// Runs on the ending thread, or for every thread on one that unloads the
// library.
void WINAPI GiveRecordBack(void* kept) {
  if (kept == nullptr) return;
  auto* const record = static_cast<HazardRecord*>(kept);
  ThreadHazards& mine = threadHazards;
  if (mine.record == record) {
    Watch().MarkEnded();
    mine.record = nullptr;
    mine.depth = 0;
    mine.ending = true;
  }
  ClearSlots(*record);
  record->inUse.store(false, std::memory_order_release);
}

using FlushWrites = VOID(WINAPI*)();

// Vista and later. Wine exports it as a stub that orders nothing (through
// 8.0 at least), so there the readers keep the locked stores.
FlushWrites FindFlushProcessWriteBuffers() noexcept {
  const HMODULE system = ::GetModuleHandleW(L"ntdll.dll");
  if (system != nullptr && ::GetProcAddress(system, "wine_get_version")) {
    return nullptr;
  }
  const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  if (kernel == nullptr) return nullptr;
  return reinterpret_cast<FlushWrites>(reinterpret_cast<void (*)()>(
      ::GetProcAddress(kernel, "FlushProcessWriteBuffers")));
}

FlushWrites flushProcessWriteBuffers = nullptr;

}  // namespace

HazardRecord* KeptRecord(const ThreadHazards& mine) noexcept {
  const ThreadEndWatch& watch = Watch();
  return mine.ending || watch.Ended() ? nullptr : watch.Record();
}

void KeepRecord(ThreadHazards& mine, HazardRecord* record) {
  const ThreadEndWatch& watch = Watch();
  if (!mine.ending && watch.Ended()) mine.ending = true;
  if (!mine.ending) watch.Keep(record);
}

void HoldAcrossFork(std::mutex&) {}

bool RegisterProcessBarrier() noexcept {
  flushProcessWriteBuffers = FindFlushProcessWriteBuffers();
  return flushProcessWriteBuffers != nullptr;
}

void IssueProcessBarrier() noexcept { flushProcessWriteBuffers(); }

}  // namespace pellmar::detail
