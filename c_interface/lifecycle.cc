#include <cstdint>

#include <halvex/halvex_c.h>
#include <halvex/utility.h>

#include "exit_gate.h"
#include "status.h"

namespace hu = halvex::utility;
using halvex::c_interface::GatePass;
using halvex::c_interface::Guarded;

extern "C" {

// Only the trace and the slots can throw once the state is stored, so any
// exception but std::bad_alloc is the callback status.
std::int32_t halvex_notify_app_state_changed(std::int32_t state) {
  const GatePass pass;
  if (!pass) return HALVEX_E_SHUTDOWN;
  return Guarded(HALVEX_E_CALLBACK, [state] {
    hu::NotifyAppStateChanged(static_cast<hu::AppState>(state));
    return HALVEX_OK;
  });
}

std::int32_t halvex_notify_app_activated(std::int32_t activated) {
  const GatePass pass;
  if (!pass) return HALVEX_E_SHUTDOWN;
  return Guarded(HALVEX_E_CALLBACK, [activated] {
    hu::NotifyAppActivated(activated != 0);
    return HALVEX_OK;
  });
}

std::int32_t halvex_is_initialized(void) { return hu::IsInitialized(); }

std::int32_t halvex_is_event_loop_running(void) {
  return hu::IsEventLoopRunning();
}

std::int32_t halvex_will_terminate(void) { return hu::WillTerminate(); }

std::int32_t halvex_is_terminating(void) { return hu::IsTerminating(); }

}  // extern "C"
