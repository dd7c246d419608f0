#ifndef HALVEX_C_INTERFACE_MODULE_PIN_H_
#define HALVEX_C_INTERFACE_MODULE_PIN_H_

namespace halvex::c_interface {

// Keeps this library loaded until the process ends. A signal keeps the
// connections made from here, whose code is this library's, until a later
// report or connect sweeps them out, long after they were disconnected; the
// library must outlive them. Answers false when the system refused.
bool PinThisLibrary() noexcept;

}  // namespace halvex::c_interface

#endif  // HALVEX_C_INTERFACE_MODULE_PIN_H_
