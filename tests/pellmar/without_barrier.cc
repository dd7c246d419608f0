// Linked into a test of the stand-in's lock-free services, so that it runs
// on the path of a system without a process-wide barrier.

#include <cstdlib>

#include <pellmar/controls.h>

namespace {

const bool barrierForgone = [] {
  if (!pellmar::controls::ForgoProcessBarrier()) std::abort();
  return true;
}();

}  // namespace
