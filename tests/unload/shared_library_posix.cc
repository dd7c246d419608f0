/*
 * Loads, queries and releases a library through dlopen, dlsym and dlclose; a null handle means
 * already released.
 */
#include <dlfcn.h>
#include <stdexcept>

#include "shared_library.h"

namespace halvex::testing {

SharedLibrary::SharedLibrary(const std::string& path)
    : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
  if (handle_ == nullptr) {
    throw std::runtime_error("dlopen " + path + ": " + dlerror());
  }
}

SharedLibrary::~SharedLibrary() { Unload(); }

SharedLibrary::Function SharedLibrary::Find(const char* symbol) const {
  return reinterpret_cast<Function>(dlsym(handle_, symbol));
}

void SharedLibrary::Unload() {
  // The null test lets the destructor follow an explicit Unload without a second dlclose.
  if (handle_ != nullptr) dlclose(handle_);
  handle_ = nullptr;
}

bool SharedLibrary::IsLoaded(const std::string& path) {
  // RTLD_NOLOAD loads nothing, but a hit adds a reference that dlclose must give back.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

}  // namespace halvex::testing
