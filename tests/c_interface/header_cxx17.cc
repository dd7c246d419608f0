// Compiled as C++17: the C interface's header must build for C++ callers
// too, with nothing of the C++ interface.

#include <halvex/halvex_c.h>

#if __cplusplus != 201703L
#error "this file is meant to be compiled as C++17"
#endif

uint32_t HalvexCHeaderBuildsAsCxx17() {
  const halvex_state_callback state = nullptr;
  static_cast<void>(state);
  return halvex_abi_version();
}
