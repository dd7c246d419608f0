#ifndef HALVEX_C_INTERFACE_TEXT_OUT_H_
#define HALVEX_C_INTERFACE_TEXT_OUT_H_

// Text into the caller's buffer, preflighted: the length is known before a
// byte is written, so a buffer too small is never touched.

#include <cstdint>

#include <halvex/utility.h>

namespace halvex::c_interface {

// HALVEX_OK when `buffer` and `capacity` may take an answer: a negative
// capacity, or a null buffer with room, is HALVEX_E_ARGUMENT.
std::int32_t CheckBuffer(const char* buffer, std::int32_t capacity) noexcept;

// Writes `text` in UTF-8 with its zero into a buffer that CheckBuffer
// accepted, or answers HALVEX_E_BUFFER without writing it; sets `*length`
// (when not null) either way.
std::int32_t WriteText(const utility::U16String& text, char* buffer,
                       std::int32_t capacity, std::int32_t* length) noexcept;

}  // namespace halvex::c_interface

#endif  // HALVEX_C_INTERFACE_TEXT_OUT_H_
