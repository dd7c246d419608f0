#ifndef HALVEX_TESTS_MEDIA_HANDLERS_CONTROLLED_CALLS_H_
#define HALVEX_TESTS_MEDIA_HANDLERS_CONTROLLED_CALLS_H_

// Calls of the two translations under the core library's allocation
// controls, and checks for child processes of death tests, which tell their
// parent only an exit code.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include <halvex/utility.h>
#include <pellmar/controls.h>

#include "handler_rows.h"

namespace halvex::testing {

using Translation = bool (*)(utility::U16String, utility::U16String&);

// One translation with an input it answers true for.
struct TranslationCase {
  std::string label;
  Translation translate;
  utility::U16String input;
  utility::U16String expected;
};

inline TranslationCase ToNameCase(const HandlerRow& row) {
  return {"name of " + std::string(row.guidText),
          &utility::TranslateToHumanReadableMediaHandler, Wide(row.guidText),
          Wide(row.name)};
}

inline TranslationCase FromNameCase(const HandlerRow& row) {
  return {"GUID of " + std::string(row.name),
          &utility::TranslateFromHumanReadableMediaHandler, Wide(row.name),
          utility::GetNativeHandlerID(row.index).AsString()};
}

struct CallOutcome {
  bool answer;
  utility::U16String result;
  std::uint64_t allocations;
};

// Calls `call.translate` on a copy of its input with `result`, counting the
// allocations of the call alone, and making the `failingAllocation`-th of
// them fail unless it is 0. The argument is copied before counting starts,
// as a caller copies it outside the function.
inline CallOutcome ControlledCall(const TranslationCase& call,
                                  utility::U16String result,
                                  std::uint64_t failingAllocation = 0) {
  utility::U16String argument = call.input;
  pellmar::controls::CountAllocations(true);
  pellmar::controls::FailNthAllocation(failingAllocation);
  const bool answer = call.translate(std::move(argument), result);
  const std::uint64_t allocations = pellmar::controls::CountedAllocations();
  pellmar::controls::ResetControls();
  return {answer, std::move(result), allocations};
}

// Short enough to be held inline, so that copying a longer answer into it
// needs an allocation.
inline const utility::U16String& ShortPrevious() {
  static const utility::U16String previous = Wide("before");
  return previous;
}

// Exit codes of a death test's child.
inline constexpr int kChildPassed = 0;
inline constexpr int kChildCheckFailed = 1;

// Collects failed checks, for a test to report or for a death test's child,
// whose parent sees its exit code and, when that is not the expected one,
// its stderr.
class Checks {
 public:
  void Expect(bool passed, const std::string& what) {
    if (!passed) failures_ += "check failed: " + what + "\n";
  }

  bool Passed() const { return failures_.empty(); }
  const std::string& Failures() const { return failures_; }

  // Ends the process, running exit-time destructors and leak checks.
  [[noreturn]] void ExitChild(int codeWhenPassed = kChildPassed) const {
    std::fputs(failures_.c_str(), stderr);
    std::fflush(stderr);
    std::exit(Passed() ? codeWhenPassed : kChildCheckFailed);
  }

 private:
  std::string failures_;
};

}  // namespace halvex::testing

#endif  // HALVEX_TESTS_MEDIA_HANDLERS_CONTROLLED_CALLS_H_
