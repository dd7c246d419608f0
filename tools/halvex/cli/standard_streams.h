#ifndef HALVEX_TOOLS_HALVEX_CLI_STANDARD_STREAMS_H_
#define HALVEX_TOOLS_HALVEX_CLI_STANDARD_STREAMS_H_

#include <filesystem>
#include <functional>
#include <memory>
#include <streambuf>

#include "cli/wide_console_buffer.h"

namespace halvex::tool {

// Whether `descriptor` is a terminal (on Windows, a console).
bool IsTerminal(int descriptor);

// How the tool tells a console from a file or pipe, and writes to one.
struct ConsoleAccess {
  std::function<bool(int descriptor)> isConsole;
  std::function<WideWriter(int descriptor)> writerFor;
};

// The system's: on Windows GetConsoleMode and WriteConsoleW; elsewhere no
// descriptor is a console, since a terminal takes UTF-8 as it is.
ConsoleAccess SystemConsoles();

// What the tool writes to `descriptor` through: on a console a
// WideConsoleBuffer over the console's writer, so that every letter shows
// whatever the code page; to a file or pipe the UTF-8 bytes as they are,
// through a DescriptorOutputBuffer.
std::unique_ptr<std::streambuf> OutputBufferFor(
    int descriptor, const ConsoleAccess& consoles = SystemConsoles());

// The folder of the running program, from the operating system (on Windows
// in UTF-16, so that a folder with any letter works); empty when it cannot
// tell.
std::filesystem::path ProgramFolder();

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_CLI_STANDARD_STREAMS_H_
