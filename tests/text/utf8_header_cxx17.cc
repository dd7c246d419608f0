// Compiled as C++17 and alone: the internal text header, installed beside
// the public ones, needs nothing included before it and no later standard.

#include <halvex/detail/utf8.h>

#if __cplusplus != 201703L
#error "this file is meant to be compiled as C++17"
#endif

bool HalvexUtf8HeaderBuildsAsCxx17(std::string_view text,
                                   unsigned short*& out) {
  namespace detail = halvex::utility::detail;
  return detail::DecodeUtf8<detail::InvalidUtf8::kRefuse>(text, out) &&
         detail::DecodeUtf8<detail::InvalidUtf8::kReplace>(text, out);
}

char* HalvexUtf8EncodingBuildsAsCxx17(const unsigned short* units,
                                      std::size_t size, char* out) {
  return halvex::utility::detail::EncodeUtf8(units, size, out);
}
