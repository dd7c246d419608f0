#ifndef HALVEX_TESTING_STANDARD_ERROR_H_
#define HALVEX_TESTING_STANDARD_ERROR_H_

// Points the process's standard error somewhere else while an object lives:
// at a file, or at an output that refuses every line. Ready() says whether
// every step of the redirection succeeded.

#include <cstdio>
#include <filesystem>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace halvex::testing {

enum class StandardError {
  kFile,          // written to the file given
  kReadOnly,      // opened for reading only (the file given must exist)
  kFull,          // a full device
  kClosed,        // closed, or on Windows a handle that was closed
  kFullBuffered,  // a full device behind a fully buffered stream
};

// Every kind of standard error that refuses what is written to it, on this
// system.
inline constexpr StandardError kRefusingStandardErrors[] = {
    StandardError::kReadOnly,
    StandardError::kClosed,
#if !defined(_WIN32)
    StandardError::kFull,
    StandardError::kFullBuffered,
#endif
};

class StandardErrorRedirect {
 public:
#if defined(_WIN32)
  StandardErrorRedirect(StandardError kind, const std::filesystem::path& path)
      : saved_(::GetStdHandle(STD_ERROR_HANDLE)) {
    const bool reading = kind == StandardError::kReadOnly;
    file_ = ::CreateFileW(path.c_str(), reading ? GENERIC_READ : GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          reading ? OPEN_EXISTING : CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    ready_ = file_ != INVALID_HANDLE_VALUE;
    if (ready_ && kind == StandardError::kClosed) {
      ready_ = ::CloseHandle(file_);
      closed_ = true;
    }
    ready_ = ready_ && ::SetStdHandle(STD_ERROR_HANDLE, file_);
  }
  ~StandardErrorRedirect() {
    ::SetStdHandle(STD_ERROR_HANDLE, saved_);
    if (!closed_ && file_ != INVALID_HANDLE_VALUE) ::CloseHandle(file_);
  }
#else
  StandardErrorRedirect(StandardError kind, const std::filesystem::path& path)
      : saved_(::dup(STDERR_FILENO)) {
    ready_ = saved_ >= 0 && std::fflush(stderr) == 0;
    if (kind == StandardError::kClosed) {
      ready_ = ready_ && ::close(STDERR_FILENO) == 0;
      return;
    }
    int file = -1;
    switch (kind) {
      case StandardError::kFile:
        file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        break;
      case StandardError::kReadOnly:
        file = ::open(path.c_str(), O_RDONLY);
        break;
      default:
        file = ::open("/dev/full", O_WRONLY);
        break;
    }
    ready_ = ready_ && file >= 0 &&
             ::dup2(file, STDERR_FILENO) == STDERR_FILENO && ::close(file) == 0;
    if (kind == StandardError::kFullBuffered) {
      ready_ =
          ready_ && std::setvbuf(stderr, buffer_, _IOFBF, sizeof buffer_) == 0;
      buffered_ = true;
    }
  }
  ~StandardErrorRedirect() {
    std::fflush(stderr);
    if (buffered_) std::setvbuf(stderr, nullptr, _IONBF, 0);
    std::clearerr(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
  }
#endif
  StandardErrorRedirect(const StandardErrorRedirect&) = delete;
  StandardErrorRedirect& operator=(const StandardErrorRedirect&) = delete;

  bool Ready() const { return ready_; }

 private:
  bool ready_ = false;
#if defined(_WIN32)
  HANDLE saved_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
  bool closed_ = false;
#else
  int saved_;
  bool buffered_ = false;
  char buffer_[4096];
#endif
};

}  // namespace halvex::testing

#endif  // HALVEX_TESTING_STANDARD_ERROR_H_
