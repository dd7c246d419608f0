#include <cstdint>
#include <mutex>
#include <new>
#include <windows.h>

#include "hazard_pointers.h"
#include "hazard_pointers_platform.h"
#include "process_termination.h"

namespace pellmar::detail {

thread_local constinit ThreadHazards threadHazards{nullptr, 0, false};

namespace {

HANDLE PinOf(const HazardRecord& record) noexcept {
  return reinterpret_cast<HANDLE>(record.ownerPin);
}

// The records go with the library when a host unloads it, else every reload
// would leave the unloading thread's behind; no thread can use them by then.
// Built at load, so destroyed after the fiber slot below, whose callbacks
// still give records back.
struct RecordsFreer {
  ~RecordsFreer() {
    if (ProcessTerminating()) return;
    for (HazardRecord* record = FirstRecord(); record != nullptr;) {
      HazardRecord* const next = record->nextRecord;
      ForgetOwner(*record);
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
  // Unloaded with the library: the records stay, the callback must not. The
  // end of the process calls it no more.
  ~ThreadEndWatch() {
    if (ProcessTerminating()) return;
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
  if (kept == nullptr || ProcessTerminating()) return;
  auto* const record = static_cast<HazardRecord*>(kept);
  ThreadHazards& mine = threadHazards;
  if (mine.record == record) {
    Watch().MarkEnded();
    mine.record = nullptr;
    mine.depth = 0;
    mine.ending = true;
  }
  ForgetOwner(*record);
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
  HANDLE pin = nullptr;
  const HANDLE process = ::GetCurrentProcess();
  if (!::DuplicateHandle(process, ::GetCurrentThread(), process, &pin,
                         SYNCHRONIZE, FALSE, 0)) {
    throw std::bad_alloc();
  }
  if (!mine.ending && watch.Ended()) mine.ending = true;
  if (!mine.ending) {
    try {
      watch.Keep(record);
    } catch (...) {
      ::CloseHandle(pin);
      throw;
    }
  }
  record->ownerPin = reinterpret_cast<std::uintptr_t>(pin);
  record->owner.store(::GetCurrentThreadId(), std::memory_order_release);
}

void ForgetOwner(HazardRecord& record) noexcept {
  if (record.owner.exchange(0, std::memory_order_acq_rel) != 0) {
    ::CloseHandle(PinOf(record));
  }
}

// While the record is held, its pin keeps the owner's identifier from naming
// any other thread, and the handle opened here keeps the thread that it
// names now: if that one has ended and the record still names it, it was the
// owner and never gave the record back.
bool TakeOverFromEndedOwner(HazardRecord& record) noexcept {
  std::uintptr_t owner = record.owner.load(std::memory_order_acquire);
  if (owner == 0) return false;
  const HANDLE thread =
      ::OpenThread(SYNCHRONIZE, FALSE, static_cast<DWORD>(owner));
  if (thread == nullptr) return false;
  const bool taken =
      ::WaitForSingleObject(thread, 0) == WAIT_OBJECT_0 &&
      record.owner.compare_exchange_strong(owner, 0, std::memory_order_acq_rel);
  ::CloseHandle(thread);
  if (taken) ::CloseHandle(PinOf(record));
  return taken;
}

// Sleep takes whole milliseconds; a shorter wait of the C++ runtime here
// returns at once.
void SleepWhileMarked() noexcept { ::Sleep(1); }

void HoldAcrossFork(std::mutex&) {}

bool RegisterProcessBarrier() noexcept {
  flushProcessWriteBuffers = FindFlushProcessWriteBuffers();
  return flushProcessWriteBuffers != nullptr;
}

void IssueProcessBarrier() noexcept { flushProcessWriteBuffers(); }

}  // namespace pellmar::detail
