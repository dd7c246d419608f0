#include <halvex/utility.h>

#include "media_handlers/handler_name_maps.h"
#include "platform/core_services.h"

namespace halvex::utility {

// Both translations catch everything: a miss, a malformed text and an
// exhausted allocator all answer false. Each writes `result` in one step that
// either completes or throws with `result` unchanged.

bool TranslateToHumanReadableMediaHandler(U16String handler,
                                          U16String& result) {
  try {
    const platform::GuidFields id(platform::Guid::StringToGUID(handler));
    const media_handlers::HandlerNameById& names =
        media_handlers::GetHandlerNameById();
    const auto found = names.find(id);
    if (found == names.end()) return false;
    // Copy assignment either completes or leaves `result` as it was, and
    // reuses its storage when that is large enough.
    result = found->second;
    return true;
  } catch (...) {
    return false;
  }
}

bool TranslateFromHumanReadableMediaHandler(U16String handler,
                                            U16String& result) {
  try {
    const media_handlers::HandlerIdByName& ids =
        media_handlers::GetHandlerIdByName();
    const auto found = ids.find(handler);
    if (found == ids.end()) return false;
    // Formed aside; the move into `result` cannot throw.
    result = found->second.AsString();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace halvex::utility
