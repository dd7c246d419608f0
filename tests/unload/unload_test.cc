// Loads the library at run time, as the host does, and unloads it again: the
// exit list must destroy the state signal before the activated signal, with
// the slots that other modules connected, and leave nothing behind.
// HALVEX_TEST_LIBRARY names the library to load.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <halvex/utility.h>
#include <pellmar/utility/u16string.h>

#include "shared_library.h"

namespace {

namespace hu = halvex::utility;
using halvex::testing::SharedLibrary;

constexpr char kLibrary[] = HALVEX_TEST_LIBRARY;

// The library's functions, reached by their symbol names only: this test is
// not linked to the library, so the loader never keeps it for the test.
struct LibraryFunctions {
  decltype(&hu::GetAppStateSignal) getAppStateSignal;
  decltype(&hu::GetAppActivatedSignal) getAppActivatedSignal;
  decltype(&hu::NotifyAppStateChanged) notifyAppStateChanged;
  decltype(&hu::NotifyAppActivated) notifyAppActivated;
  decltype(&hu::IsEventLoopRunning) isEventLoopRunning;
  decltype(&hu::TranslateToHumanReadableMediaHandler) translateToHumanReadable;
  decltype(&hu::TranslateFromHumanReadableMediaHandler)
      translateFromHumanReadable;
};

template <class Function>
void Find(const SharedLibrary& library, const char* symbol,
          Function& function) {
  function = reinterpret_cast<Function>(library.Find(symbol));
  ASSERT_NE(function, nullptr) << symbol;
}

void FindAll(const SharedLibrary& library, LibraryFunctions& f) {
  Find(library, "_ZN6halvex7utility17GetAppStateSignalEv", f.getAppStateSignal);
  Find(library, "_ZN6halvex7utility21GetAppActivatedSignalEv",
       f.getAppActivatedSignal);
  Find(library, "_ZN6halvex7utility21NotifyAppStateChangedENS0_8AppStateE",
       f.notifyAppStateChanged);
  Find(library, "_ZN6halvex7utility18NotifyAppActivatedEb",
       f.notifyAppActivated);
  Find(library, "_ZN6halvex7utility18IsEventLoopRunningEv",
       f.isEventLoopRunning);
  Find(library,
       "_ZN6halvex7utility36TranslateToHumanReadableMediaHandler"
       "ENSt7__cxx1112basic_stringItN7pellmar7utility13U16CharTraits"
       "ENS4_12STLAllocatorItEEEERS8_",
       f.translateToHumanReadable);
  Find(library,
       "_ZN6halvex7utility38TranslateFromHumanReadableMediaHandler"
       "ENSt7__cxx1112basic_stringItN7pellmar7utility13U16CharTraits"
       "ENS4_12STLAllocatorItEEEERS8_",
       f.translateFromHumanReadable);
}

// Shared by every copy of one slot: the signal copies its slots, and only the
// destruction of the last copy, inside the signal, is recorded.
class DestructionRecorder {
 public:
  DestructionRecorder(std::vector<std::string>& log, std::string name)
      : log_(log), name_(std::move(name)) {}
  ~DestructionRecorder() { log_.push_back(name_); }

  DestructionRecorder(const DestructionRecorder&) = delete;
  DestructionRecorder& operator=(const DestructionRecorder&) = delete;

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

template <class Argument>
struct RecordingSlot {
  std::shared_ptr<DestructionRecorder> recorder;
  int* calls;
  void operator()(Argument) const { ++*calls; }
};

template <class Argument>
RecordingSlot<Argument> MakeSlot(std::vector<std::string>& log,
                                 const char* name, int& calls) {
  return {std::make_shared<DestructionRecorder>(log, name), &calls};
}

pellmar::utility::U16String Wide(const std::string& text) {
  return pellmar::utility::AsciiToUTF16(text.data(), text.size());
}

// One load, use and unload; the log receives the slots' destructions.
void LoadUseAndUnload(std::vector<std::string>& log) {
  SharedLibrary library(kLibrary);
  ASSERT_TRUE(SharedLibrary::IsLoaded(kLibrary));
  LibraryFunctions f{};
  ASSERT_NO_FATAL_FAILURE(FindAll(library, f));

  // A fresh load starts from the initial state, whatever the last one left.
  EXPECT_FALSE(f.isEventLoopRunning());

  int stateCalls = 0;
  int activatedCalls = 0;
  for (int i = 0; i < 2; ++i) {
    f.getAppStateSignal().connect(
        MakeSlot<hu::AppState>(log, "state", stateCalls));
    f.getAppActivatedSignal().connect(
        MakeSlot<bool>(log, "activated", activatedCalls));
  }
  f.notifyAppStateChanged(hu::kAppState_Running);
  f.notifyAppActivated(true);
  EXPECT_TRUE(f.isEventLoopRunning());
  EXPECT_EQ(stateCalls, 2);
  EXPECT_EQ(activatedCalls, 2);

  // Builds both handler maps, so that the exit list has them to destroy too.
  hu::U16String guidText;
  ASSERT_TRUE(f.translateFromHumanReadable(Wide("ZeltWav"), guidText));
  hu::U16String name;
  ASSERT_TRUE(f.translateToHumanReadable(guidText, name));
  EXPECT_EQ(name, Wide("ZeltWav"));

  EXPECT_TRUE(log.empty()) << "a slot was destroyed before unload";
  library.Unload();
  EXPECT_FALSE(SharedLibrary::IsLoaded(kLibrary));
}

TEST(UnloadTest, ExitListDestroysStateSlotsBeforeActivatedSlots) {
  std::vector<std::string> log;
  LoadUseAndUnload(log);
  EXPECT_EQ(log, (std::vector<std::string>{"state", "state", "activated",
                                           "activated"}));
}

TEST(UnloadTest, LoadsAndUnloadsAHundredTimes) {
  for (int round = 0; round < 100; ++round) {
    std::vector<std::string> log;
    LoadUseAndUnload(log);
    ASSERT_EQ(log.size(), 4u) << "round " << round;
    ASSERT_FALSE(::testing::Test::HasFailure()) << "round " << round;
  }
}

}  // namespace
