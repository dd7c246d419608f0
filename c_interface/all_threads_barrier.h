#ifndef HALVEX_C_INTERFACE_ALL_THREADS_BARRIER_H_
#define HALVEX_C_INTERFACE_ALL_THREADS_BARRIER_H_

// A full memory barrier run on every thread of the process at once, so that
// the threads themselves need only keep the compiler from reordering.

namespace halvex::c_interface {

// Registers the process for the barrier where the system asks for that;
// answers whether BarrierOnAllThreads is to be had. Called once, at load.
bool PrepareBarrierOnAllThreads() noexcept;

// False when the system refused it.
bool BarrierOnAllThreads() noexcept;

}  // namespace halvex::c_interface

#endif  // HALVEX_C_INTERFACE_ALL_THREADS_BARRIER_H_
