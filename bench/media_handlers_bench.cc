// Handler name translations once their maps are built, beside baselines in
// the same process: a bare std::map lookup among the thirteen handlers with
// the copy of the answer, and that plus the GUID parse or formatting that a
// translation needs. Each with 1 and 8 threads: the read path takes no lock,
// so throughput should grow with the threads as the baselines' does.

#include <cstddef>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include <benchmark/benchmark.h>

#include <halvex/testing/handler_rows.h>
#include <halvex/testing/u16_text.h>
#include <halvex/utility.h>

#include "allocation_counter.h"

namespace {

namespace hu = halvex::utility;
using hu::Guid;
using hu::U16String;

using halvex::testing::kHandlerRows;

constexpr std::size_t kHandlers = std::size(kHandlerRows);

Guid IdOf(std::size_t row) {
  return hu::GetNativeHandlerID(kHandlerRows[row].index);
}

const std::vector<Guid>& Ids() {
  static const std::vector<Guid> ids = [] {
    std::vector<Guid> all;
    for (std::size_t row = 0; row < kHandlers; ++row) all.push_back(IdOf(row));
    return all;
  }();
  return ids;
}

const std::vector<U16String>& IdTexts() {
  static const std::vector<U16String> texts = [] {
    std::vector<U16String> all;
    for (std::size_t row = 0; row < kHandlers; ++row) {
      all.push_back(IdOf(row).AsString());
    }
    return all;
  }();
  return texts;
}

const std::vector<U16String>& Names() {
  static const std::vector<U16String> names = [] {
    std::vector<U16String> all;
    for (const auto& row : kHandlerRows) {
      all.push_back(halvex::testing::Wide(row.name));
    }
    return all;
  }();
  return names;
}

struct GuidLess {
  bool operator()(const Guid& a, const Guid& b) const {
    return std::make_tuple(a.Data1(), a.Data2(), a.Data3(), a.Data4()) <
           std::make_tuple(b.Data1(), b.Data2(), b.Data3(), b.Data4());
  }
};

const std::map<Guid, U16String, GuidLess>& BareNameById() {
  static const std::map<Guid, U16String, GuidLess> map = [] {
    std::map<Guid, U16String, GuidLess> filled;
    for (std::size_t row = 0; row < kHandlers; ++row) {
      filled.emplace(IdOf(row), Names()[row]);
    }
    return filled;
  }();
  return map;
}

const std::map<U16String, U16String>& BareIdTextByName() {
  static const std::map<U16String, U16String> map = [] {
    std::map<U16String, U16String> filled;
    for (std::size_t row = 0; row < kHandlers; ++row) {
      filled.emplace(Names()[row], IdTexts()[row]);
    }
    return filled;
  }();
  return map;
}

const std::map<U16String, Guid>& BareIdByName() {
  static const std::map<U16String, Guid> map = [] {
    std::map<U16String, Guid> filled;
    for (std::size_t row = 0; row < kHandlers; ++row) {
      filled.emplace(Names()[row], IdOf(row));
    }
    return filled;
  }();
  return map;
}

// Calls `answer(inputs[i], result)` over the rows in turn, reusing `result`
// as a caller would. Each thread works on its own copy of the inputs, so that
// no thread's writes share a cache line with another's reads. Allocations
// are counted process-wide, so only with one thread.
template <class Input, class Answer>
void RunOverRows(benchmark::State& state, const std::vector<Input>& shared,
                 Answer answer) {
  const std::vector<Input> inputs = shared;
  U16String result;
  if (!answer(inputs[0], result)) state.SkipWithError("no answer");
  std::optional<halvex::bench::AllocationCounter> allocations;
  if (state.threads() == 1) allocations.emplace();
  std::size_t row = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(answer(inputs[row], result));
    row = row + 1 == inputs.size() ? 0 : row + 1;
  }
  state.SetItemsProcessed(state.iterations());
  if (allocations) allocations->Report(state);
}

void BM_BareLookupNameById(benchmark::State& state) {
  RunOverRows(state, Ids(), [](const Guid& id, U16String& result) {
    const auto& map = BareNameById();
    const auto found = map.find(id);
    if (found == map.end()) return false;
    result = found->second;
    return true;
  });
}

void BM_BareLookupIdTextByName(benchmark::State& state) {
  RunOverRows(state, Names(), [](const U16String& name, U16String& result) {
    const auto& map = BareIdTextByName();
    const auto found = map.find(name);
    if (found == map.end()) return false;
    result = found->second;
    return true;
  });
}

void BM_ParseAndBareLookup(benchmark::State& state) {
  RunOverRows(state, IdTexts(), [](const U16String& text, U16String& result) {
    const auto& map = BareNameById();
    const auto found = map.find(Guid::StringToGUID(text));
    if (found == map.end()) return false;
    result = found->second;
    return true;
  });
}

void BM_BareLookupAndFormat(benchmark::State& state) {
  RunOverRows(state, Names(), [](const U16String& name, U16String& result) {
    const auto& map = BareIdByName();
    const auto found = map.find(name);
    if (found == map.end()) return false;
    result = found->second.AsString();
    return true;
  });
}

void BM_TranslateToHumanReadable(benchmark::State& state) {
  RunOverRows(state, IdTexts(), &hu::TranslateToHumanReadableMediaHandler);
}

void BM_TranslateFromHumanReadable(benchmark::State& state) {
  RunOverRows(state, Names(), &hu::TranslateFromHumanReadableMediaHandler);
}

BENCHMARK(BM_BareLookupNameById)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_ParseAndBareLookup)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_TranslateToHumanReadable)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_BareLookupIdTextByName)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_BareLookupAndFormat)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_TranslateFromHumanReadable)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace
