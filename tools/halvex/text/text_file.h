#ifndef HALVEX_TOOLS_HALVEX_TEXT_TEXT_FILE_H_
#define HALVEX_TOOLS_HALVEX_TEXT_TEXT_FILE_H_

#include <cstddef>
#include <filesystem>
#include <string>

namespace halvex::tool {

// The tool's own input files are small; a larger one (or an endless one,
// such as /dev/zero) is refused before it can exhaust memory.
inline constexpr std::size_t kLargestInputFile = 1 << 20;

enum class FileRead { kRead, kFailed, kTooLarge };

struct ReadFile {
  FileRead result;
  std::string bytes;   // the whole content when kRead
  std::string reason;  // the operating system's, when kFailed
};

// Reads the whole of `path`; on Windows through its UTF-16 form, so that any
// letter in it works.
ReadFile ReadWholeFile(const std::filesystem::path& path);

// A UTF-8 text as a path, and a path as UTF-8 for messages; on Windows
// through UTF-16, whatever the code page.
std::filesystem::path PathFromUtf8(const std::string& text);
std::string PathToUtf8(const std::filesystem::path& path);

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_TEXT_TEXT_FILE_H_
