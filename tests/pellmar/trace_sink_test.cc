/*
 * Checks what SetTraceSink promises while other threads trace: once it returns, no call of the
 * replaced sink is running on another thread, so its context may be freed. A swap made from inside
 * a sink must not wait for its own call, nor for another thread that is swapping from inside too.
 * Latches and flags in the context objects hold the calls at the points where these rules matter.
 */
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <halvex/testing/latch.h>
#include <pellmar/standin/trace_settings.h>

namespace {

namespace trace = pellmar::trace;

class TraceSinkTest : public ::testing::Test {
 protected:
  void TearDown() override { trace::SetTraceSink(nullptr, nullptr); }
};

// The mutex covers sinks called from several threads at once. Tests read `lines` without it, after
// joining the threads that add to it.
struct Lines {
  std::mutex mutex;
  std::vector<std::string> lines;
  void Add(const char* line) {
    std::lock_guard lock(mutex);
    lines.emplace_back(line);
  }
};

void Collect(const char* line, void* context) {
  static_cast<Lines*>(context)->Add(line);
}

// A sink whose context is freed by the thread that replaces it: any call
// still running, or starting, after the swap reads freed memory.
struct HeapContext {
  std::string text = std::string(64, 'x');
};

void UseHeapContext(const char*, void* context) {
  const std::string& text = static_cast<HeapContext*>(context)->text;
  ASSERT_EQ(text, std::string(64, 'x'));
}

TEST_F(TraceSinkTest, TheOldContextMayBeFreedOnceTheSwapReturns) {
  std::atomic<bool> stop{false};
  std::vector<std::thread> tracers;
  for (int t = 0; t < 3; ++t) {
    tracers.emplace_back([&] {
      while (!stop.load(std::memory_order_relaxed)) trace::Trace("line\r\n");
    });
  }
  auto current = std::make_unique<HeapContext>();
  trace::SetTraceSink(&UseHeapContext, current.get());
  for (int swap = 0; swap < 3000; ++swap) {
    auto next = std::make_unique<HeapContext>();
    // The new context is installed before the old one is freed. The other way round, a tracer
    // could still be handed the freed one.
    trace::SetTraceSink(&UseHeapContext, next.get());
    current = std::move(next);  // frees the context just replaced
  }
  stop.store(true);
  // The last context is still installed here, so the tracers must have ended before `current` is
  // destroyed.
  for (auto& tracer : tracers) tracer.join();
}

struct Blocking {
  halvex::testing::Latch entered{1};
  halvex::testing::Latch release{1};
  std::atomic<bool> returned{false};
};

void BlockUntilReleased(const char*, void* context) {
  auto* blocking = static_cast<Blocking*>(context);
  blocking->entered.count_down();
  blocking->release.wait();
  blocking->returned.store(true);
}

TEST_F(TraceSinkTest, SwapWaitsForACallThatIsRunning) {
  Blocking blocking;
  Lines lines;
  trace::SetTraceSink(&BlockUntilReleased, &blocking);
  std::thread tracer([] { trace::Trace("held\r\n"); });
  // Without this wait the swap could come before the call it is meant to wait for.
  blocking.entered.wait();
  std::atomic<bool> swapped{false};
  bool callReturnedFirst = false;
  std::thread swapper([&] {
    trace::SetTraceSink(&Collect, &lines);
    callReturnedFirst = blocking.returned.load();
    swapped.store(true);
  });
  // Gives the swapper time to put its sink in place and start waiting. The trace below relies on
  // the new sink already receiving lines.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(swapped.load());
  trace::Trace("to the new sink\r\n");  // does not wait for the old one
  blocking.release.count_down();
  swapper.join();
  tracer.join();
  EXPECT_TRUE(callReturnedFirst);
  EXPECT_EQ(lines.lines, std::vector<std::string>{"to the new sink\r\n"});
}

struct Nesting {
  Lines* after = nullptr;
  std::atomic<int> calls{0};
};

// Traces into itself once, then swaps to `after` and traces there.
void TraceAndSwapFromInside(const char* line, void* context) {
  auto* nesting = static_cast<Nesting*>(context);
  // For "outer" the count is 0, so it traces "nested", which finds 1 and only adds its line.
  // "after the swap" then goes straight to Collect, and "outer" is added last, on the way out.
  if (nesting->calls.fetch_add(1) == 0) {
    trace::Trace("nested\r\n");
    trace::SetTraceSink(&Collect, nesting->after);
    trace::Trace("after the swap\r\n");
  }
  nesting->after->Add(line);
}

TEST_F(TraceSinkTest, ASinkMayTraceAndSwapSinks) {
  Lines lines;
  Nesting nesting{&lines};
  trace::SetTraceSink(&TraceAndSwapFromInside, &nesting);
  trace::Trace("outer\r\n");
  trace::Trace("later\r\n");
  EXPECT_EQ(nesting.calls.load(), 2);
  EXPECT_EQ(lines.lines,
            (std::vector<std::string>{"nested\r\n", "after the swap\r\n",
                                      "outer\r\n", "later\r\n"}));
}

// Two calls of one sink on two threads, each swapping sinks once both are
// inside: each swap must not wait for the other's call.
struct SwapTogether {
  halvex::testing::Latch bothInside{2};
  Lines lines;
};

void SwapWhenBothInside(const char*, void* context) {
  auto* together = static_cast<SwapTogether*>(context);
  // Neither thread goes on until both are inside the sink, so each swap finds the other's call
  // unfinished. Both install the same sink and context, so it does not matter which swap is last.
  together->bothInside.arrive_and_wait();
  trace::SetTraceSink(&Collect, &together->lines);
}

TEST_F(TraceSinkTest, TwoThreadsSwappingAtOnceFromInsideASink) {
  SwapTogether together;
  trace::SetTraceSink(&SwapWhenBothInside, &together);
  std::thread first([] { trace::Trace("first\r\n"); });
  std::thread second([] { trace::Trace("second\r\n"); });
  first.join();
  second.join();
  trace::Trace("done\r\n");
  EXPECT_EQ(together.lines.lines, std::vector<std::string>{"done\r\n"});
}

// There is no expectation on the lines: the test passes when all 4 * 500 swaps and the tracer come
// to an end. The tracer is stopped after the swappers are joined, so that it traces throughout.
TEST_F(TraceSinkTest, ThreadsSwappingAndTracingAtOnce) {
  Lines lines[4];
  std::atomic<bool> stop{false};
  std::thread tracer([&] {
    while (!stop.load(std::memory_order_relaxed)) trace::Trace("line\r\n");
  });
  std::vector<std::thread> swappers;
  for (int t = 0; t < 4; ++t) {
    swappers.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) trace::SetTraceSink(&Collect, &lines[t]);
    });
  }
  for (auto& swapper : swappers) swapper.join();
  stop.store(true);
  tracer.join();
}

}  // namespace
