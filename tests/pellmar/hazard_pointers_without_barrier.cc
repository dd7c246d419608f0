// Linked into a test of the reclamation, so that it runs on the path of a
// system without a process-wide barrier.

#include <cstdlib>

#include "hazard_pointers.h"

namespace {

const bool barrierForgone = [] {
  if (!pellmar::detail::ForgoProcessBarrier()) std::abort();
  return true;
}();

}  // namespace
