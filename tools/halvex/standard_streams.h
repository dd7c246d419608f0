#ifndef HALVEX_TOOLS_HALVEX_STANDARD_STREAMS_H_
#define HALVEX_TOOLS_HALVEX_STANDARD_STREAMS_H_

#include <filesystem>
#include <memory>
#include <streambuf>

namespace halvex::tool {

// Whether `descriptor` is a terminal (on Windows, a console).
bool IsTerminal(int descriptor);

// What the tool writes to `descriptor` through: on a Windows console a
// WideConsoleBuffer over WriteConsoleW, so that every letter shows whatever
// the code page; elsewhere, and to a file or pipe everywhere, the UTF-8
// bytes as they are, through a DescriptorOutputBuffer.
std::unique_ptr<std::streambuf> OutputBufferFor(int descriptor);

// The folder of the running program, from the operating system (on Windows
// in UTF-16, so that a folder with any letter works); empty when it cannot
// tell.
std::filesystem::path ProgramFolder();

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_STANDARD_STREAMS_H_
