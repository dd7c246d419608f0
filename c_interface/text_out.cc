#include "text_out.h"

#include <cstddef>
#include <limits>

#include <halvex/halvex_c.h>

#include "utf8.h"

namespace halvex::c_interface {

std::int32_t CheckBuffer(const char* buffer, std::int32_t capacity) noexcept {
  if (capacity < 0 || (buffer == nullptr && capacity != 0)) {
    return HALVEX_E_ARGUMENT;
  }
  return HALVEX_OK;
}

std::int32_t WriteText(const utility::U16String& text, char* buffer,
                       std::int32_t capacity, std::int32_t* length) noexcept {
  // A code unit takes at most 3 bytes (a pair 4 for its 2), so a buffer that
  // roomy needs no counting pass first.
  if (text.size() < static_cast<std::size_t>(capacity) / 3) {
    const std::size_t size = EncodeUtf8(text, buffer);
    buffer[size] = '\0';
    if (length != nullptr) *length = static_cast<std::int32_t>(size);
    return HALVEX_OK;
  }
  const std::size_t size = Utf8Length(text);
  // The length must fit its int32_t, with room for the zero.
  if (size >=
      static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    return HALVEX_E_INTERNAL;
  }
  if (length != nullptr) *length = static_cast<std::int32_t>(size);
  if (size >= static_cast<std::size_t>(capacity)) return HALVEX_E_BUFFER;
  EncodeUtf8(text, buffer);
  buffer[size] = '\0';
  return HALVEX_OK;
}

}  // namespace halvex::c_interface
