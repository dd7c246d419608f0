#include "pellmar/trace/trace.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <pellmar/controls.h>

#include "trace_enabled_hooks.h"

namespace pellmar {
namespace {

constexpr std::string_view kDefaultCategory = "*";

using Levels = std::map<std::string, int, std::less<>>;

std::optional<Levels> ParseLevels(std::string_view list) {
  Levels levels;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    const std::string_view item = list.substr(0, comma);
    list = comma == std::string_view::npos ? std::string_view()
                                           : list.substr(comma + 1);
    if (item.empty()) continue;
    const std::size_t colon = item.rfind(':');
    if (colon == 0 || colon == std::string_view::npos ||
        colon + 1 == item.size()) {
      return std::nullopt;
    }
    int level = 0;
    for (const char digit : item.substr(colon + 1)) {
      if (digit < '0' || digit > '9' || level > 100000) return std::nullopt;
      level = level * 10 + (digit - '0');
    }
    levels[std::string(item.substr(0, colon))] = level;
  }
  return levels;
}

std::atomic<std::int32_t> changeCount{0};

class Settings {
 public:
  Settings() {
    if (const char* list = std::getenv("PELLMAR_TRACE")) {
      if (auto parsed = ParseLevels(list)) levels_ = std::move(*parsed);
    }
  }

  bool Enabled(std::string_view category, int level, bool inheritDefault) {
    std::lock_guard lock(mutex_);
    auto found = levels_.find(category);
    if (found == levels_.end() && inheritDefault) {
      found = levels_.find(kDefaultCategory);
    }
    return found != levels_.end() && level <= found->second;
  }

  template <class Change>
  void Update(Change change) {
    std::lock_guard lock(mutex_);
    change(levels_);
    std::int32_t next = changeCount.load() + 1;
    if (next == -1) next = 0;
    changeCount.store(next);
  }

 private:
  std::mutex mutex_;
  Levels levels_;
};

Settings& TheSettings() {
  static Settings settings;
  return settings;
}

void WriteToStandardError(const char* line, void*) {
  std::fputs(line, stderr);
  std::fflush(stderr);
}

struct Sink {
  trace::TraceSink write = WriteToStandardError;
  void* context = nullptr;
};
std::mutex sinkMutex;
Sink sink;

std::atomic<bool> changeCountFixed{false};
std::atomic<std::int32_t> fixedChangeCount{0};
std::atomic<bool> traceThrows{false};
std::atomic<bool> recordingCalls{false};
std::mutex recordedCallsMutex;
std::vector<controls::TraceEnabledCall> recordedCalls;

}  // namespace

namespace trace {

std::int32_t TraceChangeCount() noexcept {
  if (changeCountFixed.load(std::memory_order_relaxed)) {
    return fixedChangeCount.load(std::memory_order_relaxed);
  }
  return changeCount.load(std::memory_order_acquire);
}

bool TraceEnabled(const char* category, int level, bool inheritDefault) {
  if (recordingCalls.load(std::memory_order_relaxed)) {
    std::lock_guard lock(recordedCallsMutex);
    recordedCalls.push_back({category ? category : "", level, inheritDefault});
  }
  if (category == nullptr) return false;
  const bool enabled = TheSettings().Enabled(category, level, inheritDefault);
  internal::ApplyTraceEnabledHooks();
  return enabled;
}

void Trace(const char* line) {
  if (traceThrows.load(std::memory_order_relaxed)) {
    throw std::runtime_error("trace output failed");
  }
  if (line == nullptr) return;
  Sink current;
  {
    std::lock_guard lock(sinkMutex);
    current = sink;
  }
  current.write(line, current.context);
}

void SetTraceLevel(const char* category, int maxLevel) {
  if (category == nullptr) return;
  TheSettings().Update([&](Levels& levels) {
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
  auto parsed = ParseLevels(list);
  if (!parsed) return false;
  TheSettings().Update([&](Levels& levels) { levels = std::move(*parsed); });
  return true;
}

void SetTraceSink(TraceSink write, void* context) {
  std::lock_guard lock(sinkMutex);
  sink = write ? Sink{write, context} : Sink{};
}

}  // namespace trace

namespace controls {

void FixTraceChangeCount(std::int32_t count) {
  fixedChangeCount.store(count);
  changeCountFixed.store(true);
}

void ReleaseTraceChangeCount() { changeCountFixed.store(false); }

void RecordTraceEnabledCalls(bool on) {
  std::lock_guard lock(recordedCallsMutex);
  recordedCalls.clear();
  recordingCalls.store(on);
}

std::vector<TraceEnabledCall> RecordedTraceEnabledCalls() {
  std::lock_guard lock(recordedCallsMutex);
  return recordedCalls;
}

void MakeTraceThrow(bool on) { traceThrows.store(on); }

}  // namespace controls
}  // namespace pellmar
