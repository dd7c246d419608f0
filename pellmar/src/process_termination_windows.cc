/*
 * Holds one process-wide flag that starts false and stays true once noted, since nothing here
 * resets it.
 */
#include <atomic>

#include "process_termination.h"

namespace pellmar::detail {
namespace {

std::atomic<bool> terminating{false};

}  // namespace

bool ProcessTerminating() noexcept {
  return terminating.load(std::memory_order_relaxed);
}

void NoteProcessTerminating() noexcept {
  terminating.store(true, std::memory_order_relaxed);
}

}  // namespace pellmar::detail
