/*
 * Answers from compile-time constants and string literals alone: nothing here allocates or passes
 * the exit gate, so the calls still answer after it closes, and callers must not free the texts.
 */
#include <cstdint>

#include <halvex/halvex_c.h>
#include <halvex/version.h>

#define HALVEX_C_TEXT(x) #x
// The second macro level expands the version macros before # quotes them: 1, 2 and 3 give "1.2.3",
// where # applied directly would quote their names.
#define HALVEX_C_VERSION_TEXT(major, minor, patch) \
  HALVEX_C_TEXT(major) "." HALVEX_C_TEXT(minor) "." HALVEX_C_TEXT(patch)

extern "C" {

std::uint32_t halvex_abi_version(void) { return HALVEX_C_ABI_VERSION; }

const char* halvex_version(void) {
  return HALVEX_C_VERSION_TEXT(HALVEX_VERSION_MAJOR, HALVEX_VERSION_MINOR,
                               HALVEX_VERSION_PATCH);
}

const char* halvex_status_name(std::int32_t status) {
  switch (status) {
    case HALVEX_OK:
      return "HALVEX_OK";
    case HALVEX_E_ARGUMENT:
      return "HALVEX_E_ARGUMENT";
    case HALVEX_E_BUFFER:
      return "HALVEX_E_BUFFER";
    case HALVEX_E_NOT_FOUND:
      return "HALVEX_E_NOT_FOUND";
    case HALVEX_E_NO_MEMORY:
      return "HALVEX_E_NO_MEMORY";
    case HALVEX_E_CALLBACK:
      return "HALVEX_E_CALLBACK";
    case HALVEX_E_INTERNAL:
      return "HALVEX_E_INTERNAL";
    case HALVEX_E_SHUTDOWN:
      return "HALVEX_E_SHUTDOWN";
    default:
      // A number outside the list still gets a text, never null.
      return "unknown status";
  }
}

}  // extern "C"
