// A library named like halvex_c whose interface version is another one.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) std::uint32_t
halvex_abi_version() {
  return 2;
}
