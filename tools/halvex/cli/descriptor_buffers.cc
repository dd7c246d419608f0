/*
 * Moves bytes between iostreams and a file descriptor through fixed buffers, turning a failed
 * system call into an exception that carries errno. Input is refilled when the buffer has been
 * used up; output gathers until the buffer is full or the stream is flushed, and both cases go
 * through WriteBuffered. A call interrupted by a signal is repeated, so EINTR does not end a read
 * or a write.
 */
#include "cli/descriptor_buffers.h"

#include <cerrno>
#include <cstddef>
#include <system_error>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace halvex::tool {
namespace {

long ReadSome(int descriptor, char* data, std::size_t size) {
#if defined(_WIN32)
  return _read(descriptor, data, static_cast<unsigned>(size));
#else
  return static_cast<long>(read(descriptor, data, size));
#endif
}

long WriteSome(int descriptor, const char* data, std::size_t size) {
#if defined(_WIN32)
  return _write(descriptor, data, static_cast<unsigned>(size));
#else
  return static_cast<long>(write(descriptor, data, size));
#endif
}

[[noreturn]] void ThrowLastError(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

DescriptorInputBuffer::int_type DescriptorInputBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  long got;
  do {
    got = ReadSome(descriptor_, buffer_.data(), buffer_.size());
  } while (got < 0 && errno == EINTR);
  if (got < 0) ThrowLastError("read");
  // The get area stays empty at the end of input, so a later call asks the descriptor again.
  if (got == 0) return traits_type::eof();
  setg(buffer_.data(), buffer_.data(),
       buffer_.data() + static_cast<std::size_t>(got));
  return traits_type::to_int_type(*gptr());
}

DescriptorOutputBuffer::DescriptorOutputBuffer(int descriptor)
    : descriptor_(descriptor) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

void DescriptorOutputBuffer::WriteBuffered() {
  const char* next = pbase();
  while (next < pptr()) {
    // The system may take only part of the bytes, so each round starts at the first unwritten one.
    const long written =
        WriteSome(descriptor_, next, static_cast<std::size_t>(pptr() - next));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // Drop what could not be written, so that a later flush does not
      // report the same failure again with stale bytes.
      setp(buffer_.data(), buffer_.data() + buffer_.size());
      // A write of zero bytes sets no errno, so the exception would otherwise carry a stale
      // reason.
      if (written == 0) errno = EIO;
      ThrowLastError("write");
    }
    next += written;
  }
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

DescriptorOutputBuffer::int_type DescriptorOutputBuffer::overflow(
    int_type byte) {
  // Emptying the buffer first makes room for the byte that did not fit.
  WriteBuffered();
  if (!traits_type::eq_int_type(byte, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(byte);
    pbump(1);
  }
  return traits_type::not_eof(byte);
}

int DescriptorOutputBuffer::sync() {
  WriteBuffered();
  return 0;
}

}  // namespace halvex::tool
