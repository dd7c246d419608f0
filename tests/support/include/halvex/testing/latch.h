#ifndef HALVEX_TESTING_LATCH_H_
#define HALVEX_TESTING_LATCH_H_

// A single-use latch on a mutex and a condition variable. mingw-w64's
// std::latch, built on its atomic waits, sometimes never wakes a waiter, so
// the tests that start threads together use this one everywhere.

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace halvex::testing {

class Latch {
 public:
  explicit Latch(std::ptrdiff_t count) : count_(count) {}
  Latch(const Latch&) = delete;
  Latch& operator=(const Latch&) = delete;

  void count_down() {
    std::lock_guard lock(mutex_);
    if (--count_ == 0) reached_.notify_all();
  }

  void wait() {
    std::unique_lock lock(mutex_);
    reached_.wait(lock, [this] { return count_ <= 0; });
  }

  void arrive_and_wait() {
    std::unique_lock lock(mutex_);
    if (--count_ == 0) reached_.notify_all();
    reached_.wait(lock, [this] { return count_ <= 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable reached_;
  std::ptrdiff_t count_;
};

}  // namespace halvex::testing

#endif  // HALVEX_TESTING_LATCH_H_
