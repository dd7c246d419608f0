#include "hazard_pointers.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>
#include <pthread.h>
#include <unistd.h>

#include <sys/syscall.h>
#endif

#include <gtest/gtest.h>

#include <halvex/testing/latch.h>

namespace {

using pellmar::detail::HazardGuard;
using pellmar::detail::HazardRecordCount;
using pellmar::detail::Retirable;
using pellmar::detail::Retire;
using pellmar::detail::WaitUntilUnmarked;

struct Counted : Retirable {
  explicit Counted(int initial) : value(initial) { live.fetch_add(1); }
  ~Counted() override {
    value = -1;
    live.fetch_sub(1);
  }
  int value;
  static inline std::atomic<int> live{0};
};

void WaitFor(const std::atomic<bool>& flag) {
  while (!flag.load()) std::this_thread::yield();
}

// Deeper than one chunk of slots, so that the later guards need more.
constexpr std::size_t kDepth = 20;
using Sources = std::array<std::atomic<const Counted*>, kDepth>;

void HoldNested(Sources& sources, std::size_t depth, std::atomic<bool>& held,
                const std::atomic<bool>& release, std::vector<int>& seen) {
  HazardGuard guard;
  const Counted* object = guard.Protect(sources[depth]);
  if (depth + 1 < kDepth) {
    HoldNested(sources, depth + 1, held, release, seen);
  } else {
    held.store(true);
    WaitFor(release);
  }
  seen[depth] = object->value;
}

TEST(HazardPointersTest, RetireWaitsForEveryNestedGuard) {
  Sources sources;
  for (std::size_t i = 0; i < kDepth; ++i) {
    sources[i].store(new Counted(static_cast<int>(i)));
  }
  std::atomic<bool> held{false}, release{false}, retired{false};
  std::vector<int> seen(kDepth, -2);
  std::thread reader([&] { HoldNested(sources, 0, held, release, seen); });
  WaitFor(held);
  std::thread writer([&] {
    for (std::size_t i = kDepth; i-- > 0;) {
      Retire(sources[i].exchange(new Counted(100)));
    }
    retired.store(true);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(retired.load());
  release.store(true);
  reader.join();
  writer.join();
  for (std::size_t i = 0; i < kDepth; ++i) {
    EXPECT_EQ(seen[i], static_cast<int>(i)) << i;
    Retire(sources[i].exchange(nullptr));
  }
  EXPECT_EQ(Counted::live.load(), 0);
}

TEST(HazardPointersTest, AnObjectItsOwnThreadMarksIsFreedByALaterRetire) {
  std::atomic<const Counted*> source{new Counted(1)};
  {
    HazardGuard guard;
    const Counted* object = guard.Protect(source);
    Retire(source.exchange(new Counted(2)));  // must not wait for itself
    EXPECT_EQ(Counted::live.load(), 2);
    EXPECT_EQ(object->value, 1);
  }
  Retire(source.exchange(nullptr));
  EXPECT_EQ(Counted::live.load(), 0);
}

// A reader that loaded an object just before it was replaced marks it for a
// moment, until it loads again: a mark made after the writer's wait keeps
// nothing. Here such a mark is held while the object, retired by a thread
// that marked it itself, waits for that thread's guard to end.
TEST(HazardPointersTest, AStaleMarkOfAnotherThreadKeepsNoRetiredObject) {
  std::atomic<const Counted*> source{new Counted(1)};
  std::atomic<bool> marked{false}, release{false};
  std::thread late;
  {
    HazardGuard guard;
    const Counted* object = guard.Protect(source);
    Retire(source.exchange(new Counted(2)));
    late = std::thread([&, object] {
      const std::atomic<const Counted*> loadedBeforeTheSwap{object};
      HazardGuard lateGuard;
      lateGuard.Protect(loadedBeforeTheSwap);
      marked.store(true);
      WaitFor(release);
    });
    WaitFor(marked);
  }
  Retire(source.exchange(new Counted(3)));
  EXPECT_EQ(Counted::live.load(), 1);
  release.store(true);
  late.join();
  Retire(source.exchange(nullptr));
  EXPECT_EQ(Counted::live.load(), 0);
}

TEST(HazardPointersTest, ReadersRacingReplacementsNeverSeeAFreedObject) {
  std::atomic<const Counted*> source{new Counted(0)};
  std::atomic<bool> stop{false};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&] {
      int last = 0;
      while (!stop.load(std::memory_order_relaxed)) {
        HazardGuard guard;
        const int value = guard.Protect(source)->value;
        ASSERT_GE(value, last);  // never older, never destroyed (-1)
        last = value;
      }
    });
  }
  for (int i = 1; i <= 3000; ++i) Retire(source.exchange(new Counted(i)));
  stop.store(true);
  for (auto& reader : readers) reader.join();
  Retire(source.exchange(nullptr));
  EXPECT_EQ(Counted::live.load(), 0);
}

// A mark and the load that confirms it, against a writer that replaces and
// waits at once: where the mark's store could pass the load, the writer
// would miss the mark and poison the object under the reader, which sees it
// change. Waiting alone, with no second look as Retire takes, narrows
// nothing.
TEST(HazardPointersTest, AMarkedObjectStaysWhileAWriterReplacesAtOnce) {
  constexpr int kReplacements = 50000;
  std::vector<std::unique_ptr<Counted>> objects;
  objects.reserve(kReplacements + 1);
  objects.push_back(std::make_unique<Counted>(0));
  std::atomic<const Counted*> source{objects.back().get()};
  std::atomic<bool> stop{false};
  std::vector<std::thread> readers;
  for (int t = 0; t < 2; ++t) {
    readers.emplace_back([&] {
      while (!stop.load(std::memory_order_relaxed)) {
        HazardGuard guard;
        const Counted* object = guard.Protect(source);
        const int value = object->value;
        for (int spin = 0; spin < 8; ++spin) {
          ASSERT_EQ(object->value, value);
        }
      }
    });
  }
  for (int i = 1; i <= kReplacements; ++i) {
    objects.push_back(std::make_unique<Counted>(i));
    Counted* const previous = objects[objects.size() - 2].get();
    source.store(objects.back().get());
    WaitUntilUnmarked(previous);
    previous->value = -1;
  }
  stop.store(true);
  for (auto& reader : readers) reader.join();
  objects.clear();
  EXPECT_EQ(Counted::live.load(), 0);
}

// Marks `source` at every level of a nesting deeper than one chunk of slots
// and reads each marked object again once the deepest level is reached.
void MarkNested(const std::atomic<const Counted*>& source, std::size_t depth) {
  HazardGuard guard;
  const Counted* object = guard.Protect(source);
  if (depth > 1) {
    MarkNested(source, depth - 1);
  } else {
    // Long enough for the writer to scan the new chunks.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_GE(object->value, 0);  // not destroyed under the mark
}

// Fresh threads, all alive at once so that each gets a record of its own,
// add a second chunk of slots while a writer retires without pause and so
// scans every slot of every thread: it must find each new chunk whole. The
// readers mark objects that are not retired, so that the writer never waits
// for one of them.
TEST(HazardPointersTest, ChunksAddedWhileAWriterRetiresAreSeenWhole) {
  std::atomic<const Counted*> steady{new Counted(0)};
  std::atomic<const Counted*> replaced{new Counted(0)};
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    for (int i = 1; !stop.load(std::memory_order_relaxed); ++i) {
      Retire(replaced.exchange(new Counted(i)));
    }
  });
  constexpr int kThreads = 48;
  halvex::testing::Latch together(kThreads);
  std::vector<std::thread> readers;
  for (int t = 0; t < kThreads; ++t) {
    readers.emplace_back([&] {
      // Leaves slots of the new chunk unused, as the writer finds them.
      MarkNested(steady, pellmar::detail::kSlotsPerChunk + 2);
      together.arrive_and_wait();
    });
  }
  for (auto& reader : readers) reader.join();
  stop.store(true);
  writer.join();
  Retire(replaced.exchange(nullptr));
  Retire(steady.exchange(nullptr));
  EXPECT_EQ(Counted::live.load(), 0);
}

// Its destructor runs after the thread has given its slots back. The
// Windows build's emulated thread-locals may be freed before their
// destructors run, so it keeps nothing in itself.
std::atomic<const std::atomic<const Counted*>*> markedAtThreadEnd{nullptr};
struct MarksWhileItsThreadEnds {
  ~MarksWhileItsThreadEnds() {
    HazardGuard guard;
    EXPECT_EQ(guard.Protect(*markedAtThreadEnd.load())->value, 7);
  }
  void Touch() {}
};
thread_local MarksWhileItsThreadEnds marksWhileItsThreadEnds;

TEST(HazardPointersTest, ThreadsThatEndGiveTheirSlotsBack) {
  std::atomic<const Counted*> source{new Counted(7)};
  const auto markOnce = [&] {
    HazardGuard guard;
    EXPECT_EQ(guard.Protect(source)->value, 7);
  };
  // Eight threads alive at once, each keeping its slots until it ends.
  const auto markTogether = [&] {
    halvex::testing::Latch together(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
      threads.emplace_back([&] {
        markOnce();
        together.arrive_and_wait();
      });
    }
    for (auto& thread : threads) thread.join();
  };
  markOnce();
  markTogether();
  const std::size_t records = HazardRecordCount();
  EXPECT_GE(records, 9u);
  markedAtThreadEnd.store(&source);
  for (int round = 0; round < 50; ++round) {
    std::thread([&] {
      marksWhileItsThreadEnds.Touch();
      markOnce();
    }).join();
  }
  markTogether();
  EXPECT_EQ(HazardRecordCount(), records);
  Retire(source.exchange(nullptr));
  EXPECT_EQ(Counted::live.load(), 0);
}

// Runs `work` on a thread of its own; when it has not finished within ten
// seconds, the test process ends.
template <class Work>
void FinishWithinTenSeconds(const char* what, Work work) {
  std::atomic<bool> done{false};
  std::thread runner([&] {
    work();
    done.store(true);
  });
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done.load()) {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << what << " waits for good";
      std::fflush(stdout);
      std::_Exit(1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  runner.join();
}

// A reader whose thread ends with its marks in place, deeper than one chunk,
// without unwinding: its guards never end, and no callback of its end runs.
struct EndingReader {
  Sources* sources;
  std::atomic<long> thread{0};
  std::atomic<bool> held{false};
};

void MarkNestedAndHold(EndingReader& reader, std::size_t depth) {
  HazardGuard guard;
  guard.Protect((*reader.sources)[depth]);
  if (depth + 1 < kDepth) {
    MarkNestedAndHold(reader, depth + 1);
    return;
  }
#if defined(_WIN32)
  reader.held.store(true);
  ::Sleep(INFINITE);
#else
  reader.thread.store(::syscall(SYS_gettid));
  reader.held.store(true);
  ::syscall(SYS_exit, 0);
#endif
}

#if defined(_WIN32)
DWORD WINAPI MarkAndBeKilled(void* reader) {
  MarkNestedAndHold(*static_cast<EndingReader*>(reader), 0);
  return 0;
}

// As TerminateThread ends a thread.
void RunAndEndWithoutUnwinding(EndingReader& reader) {
  const HANDLE thread =
      ::CreateThread(nullptr, 0, MarkAndBeKilled, &reader, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  WaitFor(reader.held);
  ASSERT_TRUE(::TerminateThread(thread, 3));
  ASSERT_EQ(::WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  ASSERT_TRUE(::CloseHandle(thread));
}
#elif defined(__linux__)
void* MarkAndEnd(void* reader) {
  MarkNestedAndHold(*static_cast<EndingReader*>(reader), 0);
  return nullptr;
}

// With the system call itself, of which the C library learns nothing: the
// thread is detached, so that no one waits to join it.
void RunAndEndWithoutUnwinding(EndingReader& reader) {
  pthread_attr_t attributes;
  ASSERT_EQ(::pthread_attr_init(&attributes), 0);
  ASSERT_EQ(::pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED),
            0);
  pthread_t thread;
  const int created =
      ::pthread_create(&thread, &attributes, MarkAndEnd, &reader);
  ::pthread_attr_destroy(&attributes);
  ASSERT_EQ(created, 0);
  WaitFor(reader.held);
  while (::syscall(SYS_tgkill, ::getpid(), reader.thread.load(), 0) == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(errno, ESRCH);
}
#endif

#if defined(_WIN32) || defined(__linux__)
// What the C library keeps for a thread, it frees as the thread ends its own
// way: the leak checker reports it for the thread that the test ends.
#if defined(__SANITIZE_ADDRESS__)
#define HALVEX_LEAKS_ARE_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALVEX_LEAKS_ARE_CHECKED 1
#endif
#endif

TEST(HazardPointersTest, MarksOfAThreadEndedWithoutUnwindingAreCleared) {
#if defined(HALVEX_LEAKS_ARE_CHECKED)
  GTEST_SKIP() << "the leak checker reports the ended thread's own memory";
#endif
  Sources sources;
  for (std::size_t i = 0; i < kDepth; ++i) {
    sources[i].store(new Counted(static_cast<int>(i)));
  }
  EndingReader reader{&sources};
  RunAndEndWithoutUnwinding(reader);
  FinishWithinTenSeconds("a retire", [&] {
    for (std::size_t i = kDepth; i-- > 0;) {
      Retire(sources[i].exchange(new Counted(100)));
    }
  });
  EXPECT_EQ(Counted::live.load(), static_cast<int>(kDepth));

  {
    // Given back, the record serves one of as many threads at once as there
    // are records, this one among them.
    HazardGuard mine;
    mine.Protect(sources[0]);
    const std::size_t records = HazardRecordCount();
    halvex::testing::Latch together(static_cast<std::ptrdiff_t>(records - 1));
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t + 1 < records; ++t) {
      threads.emplace_back([&] {
        HazardGuard guard;
        guard.Protect(sources[0]);
        together.arrive_and_wait();
      });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(HazardRecordCount(), records);
  }
  for (auto& source : sources) Retire(source.exchange(nullptr));
  EXPECT_EQ(Counted::live.load(), 0);
}
#endif

}  // namespace
