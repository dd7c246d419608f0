#ifndef HALVEX_TESTS_UNLOAD_SHARED_LIBRARY_H_
#define HALVEX_TESTS_UNLOAD_SHARED_LIBRARY_H_

// One shared library loaded at run time through the platform's loader, for
// tests that watch what happens at load and unload. Not thread-safe.

#include <string>

namespace halvex::testing {

class SharedLibrary {
 public:
  using Function = void (*)();

  // Loads the library at `path`; throws std::runtime_error when it cannot.
  explicit SharedLibrary(const std::string& path);
  ~SharedLibrary();

  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // The exported function of that symbol name, or null.
  Function Find(const char* symbol) const;

  // Releases this handle; the loader unloads the library when no other
  // reference keeps it. Find must not be called afterwards.
  void Unload();

  // Whether the library at `path` is in the process, asked without loading it.
  static bool IsLoaded(const std::string& path);

 private:
  void* handle_;
};

}  // namespace halvex::testing

#endif  // HALVEX_TESTS_UNLOAD_SHARED_LIBRARY_H_
