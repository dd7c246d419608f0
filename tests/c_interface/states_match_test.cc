// The C header's state names carry the C++ enum's values.

#include <halvex/halvex_c.h>
#include <halvex/utility.h>

namespace hu = halvex::utility;

// The build stops if a C state constant differs from its C++ counterpart, so an int32_t state
// passed through either interface names the same state; nothing here is left to run.
static_assert(HALVEX_APP_STATE_UNINITIALIZED == hu::kAppState_Uninitialized);
static_assert(HALVEX_APP_STATE_INITIALIZED == hu::kAppState_Initialized);
static_assert(HALVEX_APP_STATE_RUNNING == hu::kAppState_Running);
static_assert(HALVEX_APP_STATE_RUNNING_WILL_TERMINATE ==
              hu::kAppState_RunningWillTerminate);
static_assert(HALVEX_APP_STATE_STOPPED_WILL_TERMINATE ==
              hu::kAppState_StoppedWillTerminate);
static_assert(HALVEX_APP_STATE_TERMINATING == hu::kAppState_Terminating);
