#ifndef PELLMAR_SRC_HAZARD_POINTERS_PLATFORM_H_
#define PELLMAR_SRC_HAZARD_POINTERS_PLATFORM_H_

// What the reclamation asks of the system, one source file per system, and
// what those files reach of the shared part.

#include <mutex>

#include "hazard_pointers.h"

namespace pellmar::detail {

// Prepares the process-wide barrier; false when the system has none.
bool RegisterProcessBarrier() noexcept;
// Makes every thread's stores made before now visible to the loads after it.
void IssueProcessBarrier() noexcept;

// The record that the system keeps for the calling thread beyond its
// thread-locals, or null.
HazardRecord* KeptRecord(const ThreadHazards& mine) noexcept;
// Names the calling thread as the owner of the record it has just taken and
// has the record given back when the thread ends; marks `mine` ending when
// the thread is already past that point. Throws std::bad_alloc, naming no
// owner, when the system has no room for either.
void KeepRecord(ThreadHazards& mine, HazardRecord* record);
// Forgets the owner of a record that is being given back.
void ForgetOwner(HazardRecord& record) noexcept;
// True when the owner of the record has ended without giving it back; the
// caller then holds the record, its owner forgotten, and gives it back.
bool TakeOverFromEndedOwner(HazardRecord& record) noexcept;
// A writer's pause between two looks at a mark that stays.
void SleepWhileMarked() noexcept;

HazardRecord* FirstRecord() noexcept;
// Unmarks every slot of a record whose thread can no longer do so.
void ClearSlots(HazardRecord& record) noexcept;
std::mutex& RetiredObjectsMutex() noexcept;

}  // namespace pellmar::detail

#endif  // PELLMAR_SRC_HAZARD_POINTERS_PLATFORM_H_
