/*
 * Reads a small input file into memory in one call and converts paths to and from UTF-8. Thin
 * open, read and close wrappers hide the platform difference, so the read loop is written once.
 * That loop ends only by break, so a single Close serves success, failure and oversize alike. The
 * outcome travels in the returned ReadFile.
 */
#include "text/text_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include <halvex/text.h>

#include "text/utf_conversion.h"

namespace halvex::tool {
namespace {

#if defined(_WIN32)
int OpenForReading(const std::filesystem::path& path) {
  // Binary mode keeps CR LF pairs and a Ctrl-Z byte as they are in the file; text mode would alter
  // them.
  return _wopen(path.c_str(), _O_RDONLY | _O_BINARY);
}
long ReadSome(int descriptor, char* data, std::size_t size) {
  return _read(descriptor, data, static_cast<unsigned>(size));
}
void Close(int descriptor) { _close(descriptor); }
#else
int OpenForReading(const std::filesystem::path& path) {
  int descriptor;
  do {
    descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}
long ReadSome(int descriptor, char* data, std::size_t size) {
  return static_cast<long>(read(descriptor, data, size));
}
void Close(int descriptor) { close(descriptor); }
#endif

ReadFile Failed() { return {FileRead::kFailed, "", std::strerror(errno)}; }

}  // namespace

ReadFile ReadWholeFile(const std::filesystem::path& path) {
  const int descriptor = OpenForReading(path);
  if (descriptor < 0) return Failed();
  ReadFile file{FileRead::kRead, "", ""};
  char buffer[4096];
  for (;;) {
    const long got = ReadSome(descriptor, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Taken before Close, which may change errno; the assignment also discards the bytes read so
      // far.
      file = Failed();
      break;
    }
    if (got == 0) break;
    // Tested before the append, so the content never outgrows the limit: 1048576 bytes pass, one
    // more is refused.
    if (file.bytes.size() + static_cast<std::size_t>(got) > kLargestInputFile) {
      file = {FileRead::kTooLarge, "", ""};
      break;
    }
    file.bytes.append(buffer, static_cast<std::size_t>(got));
  }
  Close(descriptor);
  return file;
}

std::filesystem::path PathFromUtf8(const std::string& text) {
#if defined(_WIN32)
  const utility::U16String wide = FromUtf8(text);
  return std::filesystem::path(std::wstring(wide.begin(), wide.end()));
#else
  return std::filesystem::path(text);
#endif
}

std::string PathToUtf8(const std::filesystem::path& path) {
#if defined(_WIN32)
  const std::wstring& wide = path.native();
  return utility::ToUtf8(utility::U16String(wide.begin(), wide.end()));
#else
  return path.native();
#endif
}

}  // namespace halvex::tool
