#include "cli/message_buffer.h"

namespace halvex::tool {

// Any exception at all: whatever the target throws, a message is not worth
// ending the run for.
MessageBuffer::int_type MessageBuffer::overflow(int_type byte) {
  if (traits_type::eq_int_type(byte, traits_type::eof())) {
    return traits_type::not_eof(byte);
  }
  try {
    return target_->sputc(traits_type::to_char_type(byte));
  } catch (...) {
    return traits_type::eof();
  }
}

std::streamsize MessageBuffer::xsputn(const char_type* text,
                                      std::streamsize length) {
  try {
    return target_->sputn(text, length);
  } catch (...) {
    return 0;
  }
}

int MessageBuffer::sync() {
  try {
    return target_->pubsync();
  } catch (...) {
    return -1;
  }
}

}  // namespace halvex::tool
