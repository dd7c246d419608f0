#ifndef HALVEX_C_INTERFACE_UTF8_H_
#define HALVEX_C_INTERFACE_UTF8_H_

// UTF-8 across the C interface, UTF-16 inside Halvex.

#include <cstddef>

#include <halvex/utility.h>

namespace halvex::c_interface {

// Replaces `out` with `text`, `length` bytes, in UTF-16. Answers false,
// leaving `out` as it was, when `text` is not valid UTF-8 (the kRefuse mode
// of <halvex/detail/utf8.h>). Throws std::bad_alloc.
bool Utf8ToUtf16(const char* text, std::size_t length, utility::U16String& out);

// The bytes that EncodeUtf8 writes for `text`, as ToUtf8 would give them: a
// lone surrogate counts as U+FFFD.
std::size_t Utf8Length(const utility::U16String& text) noexcept;

// Writes Utf8Length(text) bytes to `out`, no terminating zero, and answers
// that length.
std::size_t EncodeUtf8(const utility::U16String& text, char* out) noexcept;

}  // namespace halvex::c_interface

#endif  // HALVEX_C_INTERFACE_UTF8_H_
