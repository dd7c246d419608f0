// Compiled as C++17: the public text header must build for every consumer
// that the rest of the public headers build for.

#include <string>

#include <halvex/text.h>

#if __cplusplus != 201703L
#error "this file is meant to be compiled as C++17"
#endif

std::string HalvexTextHeaderBuildsAsCxx17(
    const halvex::utility::U16String& text) {
  return halvex::utility::ToUtf8(text);
}
