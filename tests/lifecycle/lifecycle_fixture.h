/*
 * Gives the lifecycle tests a known trace setup and a place to collect trace lines. SetUp installs
 * a sink that appends each line to the fixture, and Lines hands them to the test. Slots added
 * through Connect last until TearDown. The stored application state is not reset between tests.
 */
#ifndef HALVEX_TESTS_LIFECYCLE_LIFECYCLE_FIXTURE_H_
#define HALVEX_TESTS_LIFECYCLE_LIFECYCLE_FIXTURE_H_

#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <halvex/utility.h>
#include <pellmar/controls.h>
#include <pellmar/standin/trace_settings.h>

namespace halvex::testing {

// Collects trace lines and leaves the trace settings, the core library's
// controls and the signals' connections as it found them.
class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pellmar::controls::ResetControls();
    pellmar::trace::ClearTraceSettings();
    pellmar::trace::SetTraceSink(&Collect, this);
  }

  void TearDown() override {
    // Comes first because the slots capture locals of the test body, which are gone by now.
    // Destroying a scoped connection disconnects its slot.
    connections_.clear();
    // The sink holds a pointer to this fixture and must be gone before the fixture is destroyed.
    pellmar::trace::SetTraceSink(nullptr, nullptr);
    pellmar::trace::ClearTraceSettings();
    pellmar::controls::ResetControls();
  }

  static void EnableStateTrace() {
    pellmar::trace::SetTraceLevel("AppStateChanged", 5);
  }

  // Forwards everything to the signal's connect, so a group or a position can be given as well as
  // the slot.
  template <class Signal, class... Args>
  void Connect(Signal& signal, Args&&... args) {
    connections_.emplace_back(signal.connect(std::forward<Args>(args)...));
  }

  // Returns a copy made under the lock, so a test can read it while other threads still trace.
  std::vector<std::string> Lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  // Static because the sink is a plain function; the fixture arrives as the context that SetUp
  // passed.
  static void Collect(const char* line, void* context) {
    auto* self = static_cast<LifecycleTest*>(context);
    std::lock_guard lock(self->mutex_);
    self->lines_.emplace_back(line);
  }

  std::mutex mutex_;
  std::vector<std::string> lines_;
  std::vector<boost::signals2::scoped_connection> connections_;
};

}  // namespace halvex::testing

#endif  // HALVEX_TESTS_LIFECYCLE_LIFECYCLE_FIXTURE_H_
