#include "text/utf_conversion.h"

#include <iterator>

#include <halvex/detail/utf8.h>

namespace halvex::tool {

namespace detail = utility::detail;

utility::U16String FromUtf8(std::string_view text) {
  // Sized once for the longest answer, then cut to what was written.
  utility::U16String wide(text.size(), 0);
  unsigned short* end = wide.data();
  detail::DecodeUtf8<detail::InvalidUtf8::kReplace>(text, end);
  wide.resize(static_cast<std::size_t>(end - wide.data()));
  return wide;
}

std::string ValidUtf8(std::string_view text) {
  std::string valid;
  valid.reserve(text.size());
  detail::ReplaceInvalidUtf8(text, std::back_inserter(valid));
  return valid;
}

}  // namespace halvex::tool
