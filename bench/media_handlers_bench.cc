// Handler name translations once their maps are built, beside baselines
// that do the same work in this program: the by-value copy of the handler,
// the GUID parse or formatting, the lookup in a map of the library's own
// type, and the copy of the answer. Each at 1 and 8 threads beside the
// machine's own scaling: the read path takes no lock.

#include <cstddef>
#include <vector>

#include <benchmark/benchmark.h>

#include <halvex/testing/handler_rows.h>
#include <halvex/testing/u16_text.h>
#include <halvex/utility.h>

#include "allocation_counter.h"
#include "media_handlers/handler_name_maps.h"
#include "scaling_baselines.h"

namespace {

namespace hm = halvex::media_handlers;
namespace hu = halvex::utility;
using halvex::bench::CountAllocationsPerCall;
using halvex::bench::OneAndEightThreads;
using halvex::testing::kHandlerRows;
using hu::Guid;
using hu::U16String;

constexpr std::size_t kHandlers = std::size(kHandlerRows);

Guid IdOf(std::size_t row) {
  return hu::GetNativeHandlerID(kHandlerRows[row].index);
}

U16String NameOf(std::size_t row) {
  return halvex::testing::Wide(kHandlerRows[row].name);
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
    for (std::size_t row = 0; row < kHandlers; ++row) {
      all.push_back(NameOf(row));
    }
    return all;
  }();
  return names;
}

// Built on first use and then only read, as the library's maps are.
template <class Map>
const Map& NameById() {
  static const Map map = [] {
    Map filled;
    for (std::size_t row = 0; row < kHandlers; ++row) {
      filled.insert_or_assign(typename Map::key_type(IdOf(row)), NameOf(row));
    }
    return filled;
  }();
  return map;
}

template <class Map>
const Map& IdByName() {
  static const Map map = [] {
    Map filled;
    for (std::size_t row = 0; row < kHandlers; ++row) {
      filled.insert_or_assign(NameOf(row), IdOf(row));
    }
    return filled;
  }();
  return map;
}

// The translations' work, out of line like the exported calls.
template <class Map>
[[gnu::noinline]] bool SameWorkToName(U16String handler, U16String& result) {
  try {
    const Map& names = NameById<Map>();
    const auto found =
        names.find(typename Map::key_type(Guid::StringToGUID(handler)));
    if (found == names.end()) return false;
    result = found->second;
    return true;
  } catch (...) {
    return false;
  }
}

template <class Map>
[[gnu::noinline]] bool SameWorkFromName(U16String handler, U16String& result) {
  try {
    const Map& ids = IdByName<Map>();
    const auto found = ids.find(handler);
    if (found == ids.end()) return false;
    result = found->second.AsString();
    return true;
  } catch (...) {
    return false;
  }
}

using Translation = bool (*)(U16String, U16String&);

// Calls `translation(inputs[i], result)` over the rows in turn, reusing
// `result` as a caller would. Each thread works on its own copy of the
// inputs, so that no thread's writes share a cache line with another's reads.
void RunOverRows(benchmark::State& state, const std::vector<U16String>& rows,
                 Translation translation) {
  const std::vector<U16String> inputs = rows;
  U16String result;
  if (!translation(inputs[0], result)) {
    state.SkipWithError("no answer");
    return;
  }
  std::size_t row = 0;
  const auto translate = [&] {
    benchmark::DoNotOptimize(translation(inputs[row], result));
    row = row + 1 == inputs.size() ? 0 : row + 1;
  };
  CountAllocationsPerCall(state, translate);
  for (auto _ : state) translate();
  state.SetItemsProcessed(state.iterations());
}

void BM_ToName(benchmark::State& state, Translation translation) {
  RunOverRows(state, IdTexts(), translation);
}

void BM_FromName(benchmark::State& state, Translation translation) {
  RunOverRows(state, Names(), translation);
}

BENCHMARK_CAPTURE(BM_ToName, SameWork_library_map,
                  &SameWorkToName<hm::HandlerNameById>)
    ->Apply(OneAndEightThreads);
BENCHMARK_CAPTURE(BM_ToName, TranslateToHumanReadable,
                  &hu::TranslateToHumanReadableMediaHandler)
    ->Apply(OneAndEightThreads);
BENCHMARK_CAPTURE(BM_FromName, SameWork_library_map,
                  &SameWorkFromName<hm::HandlerIdByName>)
    ->Apply(OneAndEightThreads);
BENCHMARK_CAPTURE(BM_FromName, TranslateFromHumanReadable,
                  &hu::TranslateFromHumanReadableMediaHandler)
    ->Apply(OneAndEightThreads);
HALVEX_BENCHMARK_SCALING_BASELINES();

}  // namespace
