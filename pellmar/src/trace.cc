/*
 * Answers whether a category is traced at a level, from a map of categories to highest levels kept
 * under one mutex. The environment fills the map on the first use of TheSettings; later edits pass
 * through Update, which changes the map and moves the change count on under the same lock. A
 * caller that keeps an answer should read the count before asking: a change in between then leaves
 * it with an old count, and it asks again.
 */
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "pellmar/standin/trace_settings.h"

#if defined(PELLMAR_WITH_CONTROLS)
#include <pellmar/controls.h>
#endif

#include "hazard_pointers.h"
#include "process_termination.h"
#include "trace_enabled_hooks.h"
#include "trace_settings_text.h"

namespace pellmar {
namespace {

constexpr std::string_view kDefaultCategory = "*";

using detail::DescribeMalformedTraceEnvironment;
using detail::ParseTraceLevels;
using Levels = detail::TraceLevels;

std::atomic<std::int32_t> changeCount{0};

// Wraps from the largest value to the smallest and steps over -1, which
// callers keep as "never asked".
std::int32_t NextChangeCount(std::int32_t count) {
  // Tested first because adding 1 to the largest value would be signed overflow, which is
  // undefined.
  if (count == std::numeric_limits<std::int32_t>::max()) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return count == -2 ? 0 : count + 1;
}

class Settings {
 public:
  Settings() {
    // Where processes fork, the lock is held over the fork, so a child cannot inherit it locked by
    // a thread it does not have.
    detail::HoldAcrossFork(mutex_);
    if (const char* list = std::getenv("PELLMAR_TRACE")) {
      if (auto parsed = ParseTraceLevels(list)) {
        levels_ = std::move(*parsed);
      } else {
        const std::string report = DescribeMalformedTraceEnvironment(list);
        std::fputs(report.c_str(), stderr);
        std::fflush(stderr);
      }
    }
  }

  bool Enabled(std::string_view category, int level, bool inheritDefault) {
    std::lock_guard lock(mutex_);
    auto found = levels_.find(category);
    // The default counts only when the category has no entry: with "*" at 3 and "net" at 1, asking
    // for "net" at 2 gives false.
    if (found == levels_.end() && inheritDefault) {
      found = levels_.find(kDefaultCategory);
    }
    return found != levels_.end() && level <= found->second;
  }

  template <class Change>
  void Update(Change change) {
    std::lock_guard lock(mutex_);
    change(levels_);
    // A separate load and store lose no step, because writers of the count hold the mutex.
    changeCount.store(NextChangeCount(changeCount.load()));
  }

  void SetChangeCount(std::int32_t count) {
    std::lock_guard lock(mutex_);
    changeCount.store(count == -1 ? 0 : count);
  }

 private:
  std::mutex mutex_;
  Levels levels_;
};

Settings& TheSettings() {
  static detail::KeptAtTermination<Settings> settings;
  return *settings;
}

std::atomic<bool> changeCountFixed{false};
std::atomic<std::int32_t> fixedChangeCount{0};
#if defined(PELLMAR_WITH_CONTROLS)
std::atomic<bool> recordingCalls{false};
detail::KeptAtTermination<std::mutex> recordedCallsMutex;
detail::KeptAtTermination<std::vector<controls::TraceEnabledCall>>
    recordedCalls;
#endif

}  // namespace

namespace trace {

std::int32_t TraceChangeCount() noexcept {
  if (changeCountFixed.load(std::memory_order_relaxed)) {
    return fixedChangeCount.load(std::memory_order_relaxed);
  }
  return changeCount.load(std::memory_order_acquire);
}

bool TraceEnabled(const char* category, int level, bool inheritDefault) {
#if defined(PELLMAR_WITH_CONTROLS)
  if (recordingCalls.load(std::memory_order_relaxed)) {
    std::lock_guard lock(*recordedCallsMutex);
    recordedCalls->push_back({category ? category : "", level, inheritDefault});
  }
#endif
  if (category == nullptr) return false;
  const bool enabled = TheSettings().Enabled(category, level, inheritDefault);
  // Runs after the settings lock is released, so a paused call blocks no other, and the settings
  // may change before its answer is returned.
  internal::ApplyTraceEnabledHooks();
  return enabled;
}

void SetTraceLevel(const char* category, int maxLevel) {
  if (category == nullptr) return;
  TheSettings().Update([&](Levels& levels) {
    // A negative level removes the entry, so the category can inherit the default again; 0 keeps
    // an entry that still admits level 0.
    if (maxLevel < 0) {
      levels.erase(std::string(category));
    } else {
      levels[category] = maxLevel;
    }
  });
}

void ClearTraceSettings() {
  TheSettings().Update([](Levels& levels) { levels.clear(); });
}

bool ParseTraceSettings(const char* list) {
  if (list == nullptr) return false;
  auto parsed = ParseTraceLevels(list);
  // Parsed before Update, so a malformed list leaves both the map and the count as they were.
  if (!parsed) return false;
  TheSettings().Update([&](Levels& levels) { levels = std::move(*parsed); });
  return true;
}

}  // namespace trace

#if defined(PELLMAR_WITH_CONTROLS)
namespace controls {

void FixTraceChangeCount(std::int32_t count) {
  fixedChangeCount.store(count);
  changeCountFixed.store(true);
}

void ReleaseTraceChangeCount() { changeCountFixed.store(false); }

void SetTraceChangeCount(std::int32_t count) {
  TheSettings().SetChangeCount(count);
}

void RecordTraceEnabledCalls(bool on) {
  std::lock_guard lock(*recordedCallsMutex);
  // Switching off empties the list as well, so the calls have to be read before that.
  recordedCalls->clear();
  recordingCalls.store(on);
}

std::vector<TraceEnabledCall> RecordedTraceEnabledCalls() {
  std::lock_guard lock(*recordedCallsMutex);
  return *recordedCalls;
}

}  // namespace controls
#endif
}  // namespace pellmar
