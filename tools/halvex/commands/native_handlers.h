#ifndef HALVEX_TOOLS_HALVEX_COMMANDS_NATIVE_HANDLERS_H_
#define HALVEX_TOOLS_HALVEX_COMMANDS_NATIVE_HANDLERS_H_

#include <halvex/utility.h>

namespace halvex::tool {

// The GUID text of the native handler at `index`, as 'handlers' lists them.
inline utility::U16String GuidOfIndex(int index) {
  return utility::GetNativeHandlerID(
             static_cast<utility::NativePluginIndex>(index))
      .AsString();
}

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_COMMANDS_NATIVE_HANDLERS_H_
