#ifndef HALVEX_C_INTERFACE_STATUS_H_
#define HALVEX_C_INTERFACE_STATUS_H_

// Every exported function runs its work through one of these, so that no
// exception ever reaches a C caller.

#include <cstdint>
#include <new>

#include <halvex/halvex_c.h>

namespace halvex::c_interface {

// `work` answers a status; an exception becomes HALVEX_E_NO_MEMORY for
// std::bad_alloc and `otherwise` for anything else.
template <class Work>
std::int32_t Guarded(std::int32_t otherwise, Work&& work) noexcept {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return HALVEX_E_NO_MEMORY;
  } catch (...) {
    return otherwise;
  }
}

template <class Work>
std::int32_t Guarded(Work&& work) noexcept {
  return Guarded(HALVEX_E_INTERNAL, static_cast<Work&&>(work));
}

}  // namespace halvex::c_interface

#endif  // HALVEX_C_INTERFACE_STATUS_H_
