#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <signal.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <pellmar/config/localizer.h>
#include <pellmar/standin/trace_settings.h>
#include <pellmar/standin/translations.h>
#include <pellmar/utility/u16string.h>

namespace {

namespace trace = pellmar::trace;
using pellmar::config::Localizer;
using pellmar::utility::AsciiToUTF16;

// Holds every call until released.
struct BlockingSink {
  std::mutex mutex;
  std::condition_variable changed;
  int inside = 0;
  bool released = false;

  static void Write(const char*, void* context) {
    auto* sink = static_cast<BlockingSink*>(context);
    std::unique_lock lock(sink->mutex);
    ++sink->inside;
    sink->changed.notify_all();
    sink->changed.wait(lock, [sink] { return sink->released; });
  }
};

void CountLine(const char*, void* context) { ++*static_cast<int*>(context); }

// What a child does with the services whose writers wait for readers. Ends
// the child: 0 when every answer was right.
[[noreturn]] void UseTheServicesAndExit() {
  Localizer& localizer = Localizer::Get();
  const std::string text = "$$$/t/fork/child=forked\n";
  bool passed = pellmar::standin::InstallTranslations(text.data(), text.size());
  passed = passed && localizer.LookupString("$$$/t/fork/child=none") ==
                         AsciiToUTF16("forked", 6);
  int lines = 0;
  trace::SetTraceSink(&CountLine, &lines);
  trace::Trace("child\r\n");
  trace::SetTraceSink(nullptr, nullptr);
  pellmar::standin::ClearTranslations();
  ::_exit(passed && lines == 1 ? 0 : 1);
}

enum class Ending { kPassed, kFailed, kHung };

// Waits for the child up to a deadline, and kills it after.
Ending AwaitChild(pid_t child) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int status = 0;
  for (;;) {
    const pid_t ended = ::waitpid(child, &status, WNOHANG);
    if (ended == child) break;
    if (ended != 0) {
      ADD_FAILURE() << "waitpid failed";
      return Ending::kFailed;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      EXPECT_EQ(::kill(child, SIGKILL), 0);
      EXPECT_EQ(::waitpid(child, &status, 0), child);
      return Ending::kHung;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Ending::kPassed
                                                       : Ending::kFailed;
}

// The parent's other threads are inside lookups and inside sink calls at
// each fork; they do not exist in the child, which must neither wait for
// them nor find their marks.
TEST(ForkTest, AChildInstallsAndSwapsSinksWhateverOtherThreadsWereDoing) {
  Localizer& localizer = Localizer::Get();
  const std::string text = "$$$/t/fork/parent=parent\n";
  ASSERT_TRUE(pellmar::standin::InstallTranslations(text.data(), text.size()));
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      while (!stop.load(std::memory_order_relaxed)) {
        ASSERT_EQ(localizer.LookupString("$$$/t/fork/parent=none").size(), 6u);
      }
    });
  }
  BlockingSink sink;
  trace::SetTraceSink(&BlockingSink::Write, &sink);
  for (int t = 0; t < 2; ++t) {
    threads.emplace_back([] { trace::Trace("held\r\n"); });
  }
  {
    std::unique_lock lock(sink.mutex);
    sink.changed.wait(lock, [&] { return sink.inside == 2; });
  }

  int hung = 0;
  int failed = 0;
  for (int fork = 0; fork < 40 && hung < 3; ++fork) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) UseTheServicesAndExit();
    switch (AwaitChild(child)) {
      case Ending::kPassed:
        break;
      case Ending::kFailed:
        ++failed;
        break;
      case Ending::kHung:
        ++hung;
        break;
    }
  }
  EXPECT_EQ(hung, 0);
  EXPECT_EQ(failed, 0);

  {
    std::lock_guard lock(sink.mutex);
    sink.released = true;
  }
  sink.changed.notify_all();
  stop.store(true);
  for (auto& thread : threads) thread.join();
  trace::SetTraceSink(nullptr, nullptr);
  pellmar::standin::ClearTranslations();
}

// Forks from inside a sink call. In the child the forking thread still reads
// the sink, under a thread identifier of its own: a swap there waits for it
// as for any live reader. Ends the child: 0 when the swap was still waiting
// after 100 ms.
void ForkInsideTheSink(const char*, void* context) {
  const pid_t child = ::fork();
  *static_cast<pid_t*>(context) = child;
  if (child != 0) return;
  std::atomic<bool> swapped{false};
  std::thread swapper([&] {
    trace::SetTraceSink(nullptr, nullptr);
    swapped.store(true);
  });
  swapper.detach();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ::_exit(swapped.load() ? 1 : 0);
}

TEST(ForkTest, AChildsSwapWaitsForTheForkingThreadsRead) {
  pid_t child = -1;
  trace::SetTraceSink(&ForkInsideTheSink, &child);
  trace::Trace("fork\r\n");
  ASSERT_GT(child, 0);
  EXPECT_EQ(AwaitChild(child), Ending::kPassed);
  trace::SetTraceSink(nullptr, nullptr);
}

}  // namespace
