#ifndef HALVEX_TESTS_MEDIA_HANDLERS_TRANSLATION_CALLS_H_
#define HALVEX_TESTS_MEDIA_HANDLERS_TRANSLATION_CALLS_H_

// Calls of the two translations under the core library's allocation
// controls.

#include <cstdint>
#include <string>
#include <utility>

#include <halvex/testing/allocation_controls.h>
#include <halvex/testing/handler_rows.h>
#include <halvex/testing/u16_text.h>
#include <halvex/utility.h>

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
  bool answer = false;
  const std::uint64_t allocations = CountAllocationsOf(
      [&] { answer = call.translate(std::move(argument), result); },
      failingAllocation);
  return {answer, std::move(result), allocations};
}

// Short enough to be held inline, so that copying a longer answer into it
// needs an allocation.
inline const utility::U16String& ShortPrevious() {
  static const utility::U16String previous = Wide("before");
  return previous;
}

}  // namespace halvex::testing

#endif  // HALVEX_TESTS_MEDIA_HANDLERS_TRANSLATION_CALLS_H_
