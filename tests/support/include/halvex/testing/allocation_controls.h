#ifndef HALVEX_TESTING_ALLOCATION_CONTROLS_H_
#define HALVEX_TESTING_ALLOCATION_CONTROLS_H_

// A call under the core library's allocation controls.

#include <cstdint>
#include <utility>

#include <pellmar/controls.h>

namespace halvex::testing {

// Runs `function`, counting the core library's allocations it makes and
// making the `failingAllocation`-th of them fail unless it is 0. Every
// control is reset afterwards, also when `function` throws, so that no later
// call of the test is counted or failed by mistake.
template <class Function>
std::uint64_t CountAllocationsOf(Function&& function,
                                 std::uint64_t failingAllocation = 0) {
  struct ResetOnExit {
    ~ResetOnExit() { pellmar::controls::ResetControls(); }
  } resetOnExit;
  pellmar::controls::CountAllocations(true);
  pellmar::controls::FailNthAllocation(failingAllocation);
  std::forward<Function>(function)();
  return pellmar::controls::CountedAllocations();
}

}  // namespace halvex::testing

#endif  // HALVEX_TESTING_ALLOCATION_CONTROLS_H_
