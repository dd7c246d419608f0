/*
 * Gathers UTF-8 bytes and passes them to a console writer as UTF-16 when the buffer fills or the
 * stream is flushed. WriteBuffered moves the bytes to pending_, converts all but a cut last
 * sequence and keeps that part for the next call. A flush in the middle of a letter thus writes
 * only what is complete.
 */
#include "cli/wide_console_buffer.h"

#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

#include <halvex/utility.h>

#include "text/utf_conversion.h"

namespace halvex::tool {
namespace {

// How many bytes at the end of `bytes` begin a sequence that needs more.
std::size_t CutSequence(std::string_view bytes) {
  // A UTF-8 sequence has at most four bytes, so a cut one shows at most three. For E2 82 the lead
  // byte is 2 back and needs 3, so 2 bytes wait; once AC follows, it is 3 back and none do.
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;
    const std::size_t length = byte >= 0xF0   ? 4
                               : byte >= 0xE0 ? 3
                               : byte >= 0xC0 ? 2
                                              : 1;
    return length > back ? back : 0;
  }
  return 0;
}

}  // namespace

WideConsoleBuffer::WideConsoleBuffer(WideWriter write)
    : write_(std::move(write)) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

void WideConsoleBuffer::WriteBuffered() {
  pending_.append(pbase(), pptr());
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  const std::size_t cut = CutSequence(pending_);
  const std::string_view whole(pending_.data(), pending_.size() - cut);
  const utility::U16String wide = FromUtf8(whole);
  const std::string rest = pending_.substr(whole.size());
  // Shortened before the write, so that text the console refuses is dropped and not sent again by
  // a later flush.
  pending_ = rest;
  if (!wide.empty() && !write_(wide.data(), wide.size())) {
    throw std::system_error(EIO, std::generic_category(), "write");
  }
}

WideConsoleBuffer::int_type WideConsoleBuffer::overflow(int_type byte) {
  WriteBuffered();
  if (!traits_type::eq_int_type(byte, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(byte);
    pbump(1);
  }
  return traits_type::not_eof(byte);
}

int WideConsoleBuffer::sync() {
  WriteBuffered();
  return 0;
}

}  // namespace halvex::tool
