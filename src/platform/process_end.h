#ifndef HALVEX_SRC_PLATFORM_PROCESS_END_H_
#define HALVEX_SRC_PLATFORM_PROCESS_END_H_

// When Windows ends the process (ExitProcess, which `main` returning calls),
// it has already killed every other thread before it detaches the DLLs, and
// a killed thread may have held any lock or been inside the heap. A DLL must
// then take no lock and free nothing. Unloading by FreeLibrary, and the end
// of the process everywhere else, tear down in full.

#include <new>
#include <utility>

namespace halvex::platform {

// True once this module is being detached because the process ends on
// Windows; always false elsewhere. Never throws.
bool ProcessIsEnding() noexcept;

// An object of static storage duration that is destroyed when the module
// unloads, but left as it is when ProcessIsEnding().
template <class T>
class KeptAtProcessEnd {
 public:
  template <class... Arguments>
  explicit KeptAtProcessEnd(Arguments&&... arguments) {
    new (storage_) T(std::forward<Arguments>(arguments)...);
  }
  ~KeptAtProcessEnd() {
    if (!ProcessIsEnding()) Get().~T();
  }
  KeptAtProcessEnd(const KeptAtProcessEnd&) = delete;
  KeptAtProcessEnd& operator=(const KeptAtProcessEnd&) = delete;

  T& Get() noexcept { return *std::launder(reinterpret_cast<T*>(storage_)); }
  const T& Get() const noexcept {
    return *std::launder(reinterpret_cast<const T*>(storage_));
  }

 private:
  alignas(T) unsigned char storage_[sizeof(T)];
};

}  // namespace halvex::platform

#endif  // HALVEX_SRC_PLATFORM_PROCESS_END_H_
