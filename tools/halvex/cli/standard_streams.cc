/*
 * Asks the operating system about the standard descriptors and the program's location, with
 * separate code for Windows and for other systems. OutputBufferFor lets its ConsoleAccess decide
 * whether a descriptor gets a wide buffer or a byte buffer; SystemConsoles supplies the real
 * answers, and a caller can pass others in their place. A program folder that cannot be found
 * comes back as an empty path.
 */
#include "cli/standard_streams.h"

#include <system_error>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "cli/descriptor_buffers.h"

namespace halvex::tool {
namespace {

#if defined(_WIN32)
HANDLE HandleOf(int descriptor) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  // GetConsoleMode fails for files and pipes, which is the whole test; the mode itself is not
  // used.
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

bool WriteToConsole(HANDLE console, const unsigned short* text,
                    std::size_t length) {
  while (length > 0) {
    // WriteConsoleW takes a DWORD count, and large writes fail on some
    // consoles.
    const DWORD chunk = length > 8192 ? 8192 : static_cast<DWORD>(length);
    DWORD written = 0;
    // A call may take less than its chunk, so the loop advances by what was written: 20000 units
    // go out as 8192, 8192 and 3616 if each chunk is taken whole. Success with nothing written
    // counts as a refusal, or the loop might never end.
    if (!WriteConsoleW(console, reinterpret_cast<const wchar_t*>(text), chunk,
                       &written, nullptr) ||
        written == 0) {
      return false;
    }
    text += written;
    length -= written;
  }
  return true;
}
#endif

}  // namespace

bool IsTerminal(int descriptor) {
#if defined(_WIN32)
  return IsConsole(HandleOf(descriptor));
#else
  return isatty(descriptor) != 0;
#endif
}

ConsoleAccess SystemConsoles() {
#if defined(_WIN32)
  return {[](int descriptor) { return IsConsole(HandleOf(descriptor)); },
          [](int descriptor) -> WideWriter {
            const HANDLE handle = HandleOf(descriptor);
            // The handle is looked up once and captured by value; the writer does not close it.
            return [handle](const unsigned short* text, std::size_t length) {
              return WriteToConsole(handle, text, length);
            };
          }};
#else
  // With isConsole false for every descriptor, OutputBufferFor does not ask for the empty writer.
  return {[](int) { return false; }, [](int) { return WideWriter(); }};
#endif
}

std::unique_ptr<std::streambuf> OutputBufferFor(int descriptor,
                                                const ConsoleAccess& consoles) {
  if (consoles.isConsole(descriptor)) {
    return std::make_unique<WideConsoleBuffer>(consoles.writerFor(descriptor));
  }
  return std::make_unique<DescriptorOutputBuffer>(descriptor);
}

std::filesystem::path ProgramFolder() {
  std::error_code error;
#if defined(_WIN32)
  std::vector<wchar_t> name(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(),
                                            static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    // A length equal to the buffer's size means that the name was cut, so the buffer is doubled
    // and the call repeated.
    if (length < name.size()) {
      return std::filesystem::path(std::wstring(name.data(), length))
          .parent_path();
    }
    name.resize(name.size() * 2);
  }
#else
  const std::filesystem::path program =
      std::filesystem::read_symlink("/proc/self/exe", error);
  // A system without this /proc entry ends here, with an error code and not an exception.
  if (error) return {};
  return program.parent_path();
#endif
}

}  // namespace halvex::tool
