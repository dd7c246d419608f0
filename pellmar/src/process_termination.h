#ifndef PELLMAR_SRC_PROCESS_TERMINATION_H_
#define PELLMAR_SRC_PROCESS_TERMINATION_H_

// When a Windows process ends, the system first kills its other threads
// wherever they were, inside a lock or half way through a change of the
// heap, and then unloads the libraries. The library then frees nothing and
// takes no lock as it goes: what it holds goes with the process. Unloaded
// by FreeLibrary, it frees everything.

#include <type_traits>
#include <utility>

namespace pellmar::detail {

#if defined(_WIN32)
// Whether the library is being unloaded because the process is ending.
bool ProcessTerminating() noexcept;
void NoteProcessTerminating() noexcept;
#else
// Elsewhere no thread is killed before the libraries' exit handlers run.
constexpr bool ProcessTerminating() noexcept { return false; }
#endif

// An object of static storage that is destroyed with the library, unless
// the process is terminating. Trivially destructible where T is, and then
// initialised as T would be. (A second, constrained destructor would say it
// in one class, but clang 14 refuses that in a class with a union.)
template <class T, bool = std::is_trivially_destructible_v<T>>
class KeptAtTermination {
 public:
  template <class... Args>
  constexpr explicit KeptAtTermination(Args&&... args)
      : object_(std::forward<Args>(args)...) {}
  ~KeptAtTermination() {
    if (!ProcessTerminating()) object_.~T();
  }
  KeptAtTermination(const KeptAtTermination&) = delete;
  KeptAtTermination& operator=(const KeptAtTermination&) = delete;

  T& operator*() noexcept { return object_; }
  T* operator->() noexcept { return &object_; }

 private:
  union {
    T object_;
  };
};

template <class T>
class KeptAtTermination<T, true> {
 public:
  template <class... Args>
  constexpr explicit KeptAtTermination(Args&&... args)
      : object_(std::forward<Args>(args)...) {}
  KeptAtTermination(const KeptAtTermination&) = delete;
  KeptAtTermination& operator=(const KeptAtTermination&) = delete;

  T& operator*() noexcept { return object_; }
  T* operator->() noexcept { return &object_; }

 private:
  T object_;
};

}  // namespace pellmar::detail

#endif  // PELLMAR_SRC_PROCESS_TERMINATION_H_
