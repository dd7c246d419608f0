/*
 * Answers false at every call, so KeptAtProcessEnd always destroys its object here.
 */
#include "platform/process_end.h"

namespace halvex::platform {

bool ProcessIsEnding() noexcept { return false; }

}  // namespace halvex::platform
