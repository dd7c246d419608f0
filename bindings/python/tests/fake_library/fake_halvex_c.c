/* A library that the Python binding must refuse to use: one that answers
   FAKE_ABI_VERSION and has no other function of the interface. */

#include <stdint.h>

__attribute__((visibility("default"))) uint32_t halvex_abi_version(void) {
  return FAKE_ABI_VERSION;
}
