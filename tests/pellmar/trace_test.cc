/*
 * Checks the public trace calls on one thread: which categories and levels are enabled, how the
 * change count moves, how setting lists are parsed and what reaches the sink. The fixture collects
 * lines in a vector and puts the settings, the sink and the test controls back after each test, as
 * they are shared by the whole process. The controls let a test start the count near its limits,
 * fix answers, record calls and make Trace throw. A last test, outside the fixture, compares real
 * thread identifiers.
 */
#include <climits>
#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <pellmar/controls.h>
#include <pellmar/standin/trace_settings.h>
#include <pellmar/thread/current_thread.h>

namespace {

namespace trace = pellmar::trace;
namespace controls = pellmar::controls;

class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    trace::ClearTraceSettings();
    trace::SetTraceSink(&Collect, &lines_);
  }
  void TearDown() override {
    trace::SetTraceSink(nullptr, nullptr);
    trace::ClearTraceSettings();
    // Needed even when a test fails half way: a throwing Trace or a fixed thread identifier would
    // otherwise carry over into the tests that follow.
    controls::ResetControls();
  }

  // Adds without a lock, which holds as long as the tests of this fixture trace from their own
  // thread only.
  static void Collect(const char* line, void* context) {
    static_cast<std::vector<std::string>*>(context)->push_back(line);
  }

  std::vector<std::string> lines_;
};

// A level is enabled when it is not above the setting, so -7 passes under 3. The default "*"
// counts only for a category without a setting of its own, and only when inheritDefault is true:
// "Audio" at 4 fails although it may inherit.
TEST_F(TraceTest, LevelsPerCategoryAndTheDefault) {
  trace::SetTraceLevel("Audio", 3);
  trace::SetTraceLevel("*", 1);
  const struct {
    const char* category;
    int level;
    bool inheritDefault;
    bool expected;
  } cases[] = {
      {"Audio", 3, true, true},   {"Audio", 4, true, false},
      {"Audio", -7, false, true}, {"Video", 1, true, true},
      {"Video", 2, true, false},  {"Video", 1, false, false},  // no own setting
      {"audio", 3, false, false},  // categories are case-sensitive
  };
  for (const auto& row : cases) {
    EXPECT_EQ(trace::TraceEnabled(row.category, row.level, row.inheritDefault),
              row.expected)
        << row.category << " " << row.level << " " << row.inheritDefault;
  }
  EXPECT_FALSE(trace::TraceEnabled(nullptr, 0, true));
  trace::SetTraceLevel("Audio", -1);
  EXPECT_FALSE(trace::TraceEnabled("Audio", 3, false));
}

// Level 0 enables the category at level 0 alone, and as its own setting it
// overrides the default; only a negative level removes the setting.
TEST_F(TraceTest, LevelZeroIsASettingOfItsOwn) {
  trace::SetTraceLevel("*", 2);
  trace::SetTraceLevel("Quiet", 0);
  const struct {
    int level;
    bool inheritDefault;
    bool expected;
  } cases[] = {
      {0, false, true}, {0, true, true}, {1, true, false}, {1, false, false}};
  for (const auto& row : cases) {
    EXPECT_EQ(trace::TraceEnabled("Quiet", row.level, row.inheritDefault),
              row.expected)
        << row.level << " " << row.inheritDefault;
  }
  trace::SetTraceLevel("Quiet", -1);
  EXPECT_FALSE(trace::TraceEnabled("Quiet", 0, false));
  // With its own 0 removed, "Quiet" falls back to the default of 2, so level 1 now passes where it
  // failed above.
  EXPECT_TRUE(trace::TraceEnabled("Quiet", 1, true));
}

TEST_F(TraceTest, EveryChangeMovesTheCount) {
  // A set keeps distinct values only, so a size of 4 means that the start and the three changes
  // gave four different counts.
  std::set<std::int32_t> seen = {trace::TraceChangeCount()};
  trace::SetTraceLevel("A", 1);
  seen.insert(trace::TraceChangeCount());
  trace::ClearTraceSettings();
  seen.insert(trace::TraceChangeCount());
  ASSERT_TRUE(trace::ParseTraceSettings("A:2,*:0"));
  seen.insert(trace::TraceChangeCount());
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen.count(-1), 0u);
  const std::int32_t before = trace::TraceChangeCount();
  EXPECT_TRUE(trace::TraceEnabled("A", 2, true));
  // Asking is not a change. Callers can keep an answer for as long as the count stays the same.
  EXPECT_EQ(trace::TraceChangeCount(), before);
}

// Counting goes on past the largest int without overflowing, and -1, which
// callers keep for "never asked", is never answered.
TEST_F(TraceTest, TheCountWrapsAroundTheEndsOfIntAndStepsOverMinusOne) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  const struct {
    std::int32_t start;
    std::vector<std::int32_t> afterEachChange;
  } cases[] = {
      {kMax - 2, {kMax - 1, kMax, kMin, kMin + 1}},
      {-4, {-3, -2, 0, 1}},
      {-1, {1, 2}},  // stored as 0
      {kMin, {kMin + 1}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(testing::Message() << "from " << row.start);
    // From -4 the changes give -3 and -2, then 0 in place of -1, then 1. A start of -1 is itself
    // stored as 0, so its first change gives 1.
    controls::SetTraceChangeCount(row.start);
    EXPECT_EQ(trace::TraceChangeCount(), row.start == -1 ? 0 : row.start);
    std::vector<std::int32_t> seen;
    for (std::size_t i = 0; i < row.afterEachChange.size(); ++i) {
      // The level differs from the one before on every pass, also from row to row, so each call is
      // a real change.
      trace::SetTraceLevel("A", static_cast<int>(i));
      seen.push_back(trace::TraceChangeCount());
    }
    EXPECT_EQ(seen, row.afterEachChange);
  }
}

TEST_F(TraceTest, ParsesSettingLists) {
  ASSERT_TRUE(trace::ParseTraceSettings("AppStateChanged:5,*:2"));
  EXPECT_TRUE(trace::TraceEnabled("AppStateChanged", 5, false));
  EXPECT_TRUE(trace::TraceEnabled("Other", 2, true));
  ASSERT_TRUE(trace::ParseTraceSettings(" Audio : 2147483647 ,\t* :\t0"));
  EXPECT_TRUE(trace::TraceEnabled("Audio", INT_MAX, false));
  EXPECT_TRUE(trace::TraceEnabled("Other", 0, true));
  EXPECT_FALSE(trace::TraceEnabled("Other", 1, true));
  // Blanks are dropped when the list is parsed, not when a category is looked up.
  EXPECT_FALSE(trace::TraceEnabled(" Audio ", 0, false));
  EXPECT_TRUE(trace::ParseTraceSettings(""));
  // Each list replaces all earlier settings, so the empty list leaves nothing enabled, not even
  // level 0.
  EXPECT_FALSE(trace::TraceEnabled("AppStateChanged", 0, true));
  for (const char* malformed :
       {"A", "A:", ":3", "A:x", "A:-1", "A:3,B", "A:2147483648"}) {
    // A refused list must change nothing, and the unmoved count shows that. "A:3,B" has a valid
    // first item, which must not be applied either.
    const std::int32_t before = trace::TraceChangeCount();
    EXPECT_FALSE(trace::ParseTraceSettings(malformed)) << malformed;
    EXPECT_EQ(trace::TraceChangeCount(), before) << malformed;
  }
  EXPECT_FALSE(trace::ParseTraceSettings(nullptr));
}

TEST_F(TraceTest, TraceWritesWholeLinesToTheSink) {
  trace::Trace("<1> <A> <5> one\r\n");
  // A null line is dropped before the sink is called: Collect would build a string from it.
  trace::Trace(nullptr);
  EXPECT_EQ(lines_, std::vector<std::string>{"<1> <A> <5> one\r\n"});
}

TEST_F(TraceTest, ControlsFixAnswersAndRecordCalls) {
  // A fixed answer may be -1, which the real count never gives, so seeing it proves that the
  // control is in force.
  controls::FixTraceChangeCount(-1);
  EXPECT_EQ(trace::TraceChangeCount(), -1);
  controls::ReleaseTraceChangeCount();
  EXPECT_NE(trace::TraceChangeCount(), -1);

  controls::RecordTraceEnabledCalls(true);
  trace::TraceEnabled("AppStateChanged", 5, true);
  const auto calls = controls::RecordedTraceEnabledCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].category, "AppStateChanged");
  EXPECT_EQ(calls[0].level, 5);
  EXPECT_TRUE(calls[0].inheritDefault);

  controls::MakeTraceThrow(true);
  EXPECT_THROW(trace::Trace("x\r\n"), std::runtime_error);
  // The control throws before the sink is reached.
  EXPECT_TRUE(lines_.empty());

  // The largest 32-bit value shows that the identifier is kept unsigned and whole. The fixed
  // answer holds on every thread, not just on the one that set it.
  controls::FixCurrentThreadID(4294967295u);
  std::uint32_t otherThreadId = 0;
  std::thread([&] {
    otherThreadId = pellmar::thread::GetCurrentThreadID();
  }).join();
  EXPECT_EQ(pellmar::thread::GetCurrentThreadID(), 4294967295u);
  EXPECT_EQ(otherThreadId, 4294967295u);
}

TEST(CurrentThreadTest, ThreadsHaveDistinctIdentifiers) {
  std::uint32_t otherThreadId = 0;
  std::thread([&] {
    otherThreadId = pellmar::thread::GetCurrentThreadID();
  }).join();
  EXPECT_NE(pellmar::thread::GetCurrentThreadID(), otherThreadId);
  // The variable starts at 0, so this also shows that the thread stored its identifier.
  EXPECT_NE(otherThreadId, 0u);
}

}  // namespace
