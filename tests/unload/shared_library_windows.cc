/*
 * Loads, queries and releases a library through the Win32 loader, widening UTF-8 paths first
 * because the W functions take UTF-16.
 */
#include <stdexcept>
#include <windows.h>

#include "shared_library.h"

namespace halvex::testing {
namespace {

std::wstring Widen(const std::string& text) {
  const int size = static_cast<int>(text.size());
  // UTF-8 never needs more UTF-16 units than it has bytes, so this size is enough: the three bytes
  // of U+266F become one unit, and the resize cuts the other two.
  std::wstring wide(text.size(), L'\0');
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), size);
  wide.resize(static_cast<std::size_t>(length));
  return wide;
}

}  // namespace

SharedLibrary::SharedLibrary(const std::string& path)
    : handle_(LoadLibraryW(Widen(path).c_str())) {
  if (handle_ == nullptr) {
    throw std::runtime_error("LoadLibraryW " + path + ": error " +
                             std::to_string(GetLastError()));
  }
}

SharedLibrary::~SharedLibrary() { Unload(); }

SharedLibrary::Function SharedLibrary::Find(const char* symbol) const {
  // Through void (*)(), which converts to and from every function type
  // without a warning about the mismatch.
  return reinterpret_cast<Function>(
      GetProcAddress(static_cast<HMODULE>(handle_), symbol));
}

void SharedLibrary::Unload() {
  // Clearing the handle afterwards makes a second call, such as the destructor's, do nothing.
  if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
  handle_ = nullptr;
}

bool SharedLibrary::IsLoaded(const std::string& path) {
  // GetModuleHandleW adds no reference, so there is nothing to release.
  return GetModuleHandleW(Widen(path).c_str()) != nullptr;
}

}  // namespace halvex::testing
