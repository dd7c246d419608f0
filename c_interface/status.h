#ifndef HALVEX_C_INTERFACE_STATUS_H_
#define HALVEX_C_INTERFACE_STATUS_H_

// Every exported function runs its work through one of these, so that no
// exception ever reaches a C caller.

#include <cstdint>
#include <new>

#if defined(__GLIBCXX__)
#include <cxxabi.h>
#endif

#include <halvex/halvex_c.h>

namespace halvex::c_interface {

// `work` answers a status; an exception becomes HALVEX_E_NO_MEMORY for
// std::bad_alloc and `otherwise` for anything else. A thread that is being
// ended (pthread_exit, or a runtime ending its threads from inside a
// callback) unwinds on through: that is no exception of the library's.
template <class Work>
std::int32_t Guarded(std::int32_t otherwise, Work&& work) {
  try {
    return work();
#if defined(__GLIBCXX__)
  } catch (const abi::__forced_unwind&) {
    throw;
#endif
  } catch (const std::bad_alloc&) {
    return HALVEX_E_NO_MEMORY;
  } catch (...) {
    return otherwise;
  }
}

template <class Work>
std::int32_t Guarded(Work&& work) {
  return Guarded(HALVEX_E_INTERNAL, static_cast<Work&&>(work));
}

}  // namespace halvex::c_interface

#endif  // HALVEX_C_INTERFACE_STATUS_H_
