// The C interface beside the C++ calls it forwards to, in UTF-8 where the C++
// caller converts: note from frequency, alone and in a batch; a note's name,
// the C++ call followed by ToUtf8 as a C++ caller who wants UTF-8 writes it;
// both handler translations, hit and miss, the C++ call with its input
// widened and its answer in UTF-8; and a report with C subscribers beside
// the same report with C++ slots that do the same work, and a report to no
// slot beside a bare emission. What the C call adds
// is the forwarding, the status and the conversions straight into and out of
// the caller's buffers.

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include <halvex/halvex_c.h>
#include <halvex/testing/handler_rows.h>
#include <halvex/text.h>
#include <halvex/utility.h>
#include <pellmar/standin/trace_settings.h>
#include <pellmar/trace/trace.h>

#include "allocation_counter.h"

namespace {

namespace hu = halvex::utility;
using halvex::bench::CountAllocationsPerCall;
using halvex::testing::kHandlerRows;

constexpr std::size_t kFrequencyCount = 4096;

// Log-uniform from 10 Hz to 30 kHz, scrambled by a fixed stride so that
// neighbouring calls rarely share a note.
std::array<float, kFrequencyCount> MakeFrequencies() {
  std::array<float, kFrequencyCount> frequencies{};
  for (std::size_t i = 0; i < kFrequencyCount; ++i) {
    const std::size_t slot = i * 1021 % kFrequencyCount;
    const double position =
        static_cast<double>(slot) / static_cast<double>(kFrequencyCount - 1);
    frequencies[i] = static_cast<float>(10.0 * std::pow(3000.0, position));
  }
  return frequencies;
}

const std::array<float, kFrequencyCount> kFrequencies = MakeFrequencies();

int CxxNoteFromFrequency(float frequency, int* octave) {
  return hu::GetNoteFromFrequency(frequency, octave);
}

int CNoteFromFrequency(float frequency, int* octave) {
  return halvex_note_from_frequency(frequency, octave);
}

template <int (*NoteOf)(float, int*)>
void BM_NoteFromFrequency(benchmark::State& state) {
  std::size_t next = 0;
  for (auto _ : state) {
    int octave;
    const int note = NoteOf(kFrequencies[next], &octave);
    benchmark::DoNotOptimize(note);
    benchmark::DoNotOptimize(octave);
    next = (next + 1) % kFrequencyCount;
  }
  state.SetItemsProcessed(state.iterations());
}

// The whole array per iteration, one scalar C call per frequency or one batch
// call for all of them, into the same answer arrays.
struct NoteAnswers {
  std::array<std::int32_t, kFrequencyCount> notes{};
  std::array<std::int32_t, kFrequencyCount> octaves{};
};

void BM_NoteArray_ScalarCalls(benchmark::State& state) {
  NoteAnswers answers;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kFrequencyCount; ++i) {
      answers.notes[i] =
          halvex_note_from_frequency(kFrequencies[i], &answers.octaves[i]);
    }
    benchmark::DoNotOptimize(answers.notes.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(kFrequencyCount));
}

void BM_NoteArray_BatchCall(benchmark::State& state) {
  NoteAnswers answers;
  bool failed = false;
  for (auto _ : state) {
    failed |=
        halvex_notes_from_frequencies(
            kFrequencies.data(), static_cast<std::int32_t>(kFrequencyCount),
            answers.notes.data(), answers.octaves.data()) != HALVEX_OK;
    benchmark::DoNotOptimize(answers.notes.data());
    benchmark::ClobberMemory();
  }
  if (failed) state.SkipWithError("halvex_notes_from_frequencies failed");
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(kFrequencyCount));
}

void BM_NoteNameCxx(benchmark::State& state, int note) {
  const auto name = [note] {
    hu::U16String text;
    hu::GetNoteString(text, note, 4, false);
    const std::string utf8 = hu::ToUtf8(text);
    benchmark::DoNotOptimize(utf8.data());
  };
  CountAllocationsPerCall(state, name);
  for (auto _ : state) name();
  state.SetItemsProcessed(state.iterations());
}

void BM_NoteNameC(benchmark::State& state, int note) {
  std::array<char, 64> buffer{};
  bool failed = false;
  const auto name = [note, &buffer, &failed] {
    std::int32_t length;
    failed |= halvex_note_name(note, 4, 0, buffer.data(),
                               static_cast<std::int32_t>(buffer.size()),
                               &length) != HALVEX_OK;
    benchmark::DoNotOptimize(buffer.data());
  };
  CountAllocationsPerCall(state, name);
  for (auto _ : state) name();
  if (failed) state.SkipWithError("halvex_note_name failed");
  state.SetItemsProcessed(state.iterations());
}

// Handler texts in UTF-8: the rows' own, and for the misses texts of the
// same shape that name no row, so that a miss does all of a hit's work up to
// the lookup.
enum class Texts { kIds, kNames, kUnknownIds, kUnknownNames };

std::vector<std::string> HandlerTexts(Texts which) {
  std::vector<std::string> texts;
  for (const auto& row : kHandlerRows) {
    std::string id(row.guidText);
    std::string name(row.name);
    switch (which) {
      case Texts::kIds:
        texts.push_back(id);
        break;
      case Texts::kNames:
        texts.push_back(name);
        break;
      case Texts::kUnknownIds:
        // Still a GUID, one digit off.
        id.back() = id.back() == '0' ? '1' : '0';
        texts.push_back(id);
        break;
      case Texts::kUnknownNames:
        std::transform(name.begin(), name.end(), name.begin(), [](char c) {
          return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        });
        texts.push_back(name);
        break;
    }
  }
  return texts;
}

using Translation = bool (*)(hu::U16String, hu::U16String&);
using CTranslation = std::int32_t (*)(const char*, char*, std::int32_t,
                                      std::int32_t*);

// A C++ caller with UTF-8 text: the handler texts are ASCII, so each byte
// widens to one code unit; the answer goes out through ToUtf8.
std::int32_t CxxTranslate(Translation translate, const std::string& text,
                          std::string& answer) {
  hu::U16String wide(text.size(), 0);
  std::copy(text.begin(), text.end(), wide.begin());
  hu::U16String result;
  if (!translate(std::move(wide), result)) return HALVEX_E_NOT_FOUND;
  answer = hu::ToUtf8(result);
  return HALVEX_OK;
}

// Over the texts in turn, each expected to answer `expected`.
void RunOverTexts(benchmark::State& state, Texts which, std::int32_t expected,
                  Translation translate) {
  const std::vector<std::string> texts = HandlerTexts(which);
  std::string answer;
  for (const std::string& text : texts) {
    if (CxxTranslate(translate, text, answer) != expected) {
      state.SkipWithError(("unexpected status for " + text).c_str());
      return;
    }
  }
  std::size_t next = 0;
  const auto call = [&] {
    benchmark::DoNotOptimize(CxxTranslate(translate, texts[next], answer));
    next = next + 1 == texts.size() ? 0 : next + 1;
  };
  CountAllocationsPerCall(state, call);
  for (auto _ : state) call();
  state.SetItemsProcessed(state.iterations());
}

// Timed without the copy out of the C buffer, which the C++ caller's ToUtf8
// already stands for.
template <CTranslation translate>
void RunCOverTexts(benchmark::State& state, Texts which,
                   std::int32_t expected) {
  const std::vector<std::string> texts = HandlerTexts(which);
  std::array<char, 64> buffer{};
  const auto once = [&](const std::string& text) {
    std::int32_t length;
    return translate(text.c_str(), buffer.data(),
                     static_cast<std::int32_t>(buffer.size()), &length);
  };
  for (const std::string& text : texts) {
    if (once(text) != expected) {
      state.SkipWithError(("unexpected status for " + text).c_str());
      return;
    }
  }
  std::size_t next = 0;
  const auto call = [&] {
    benchmark::DoNotOptimize(once(texts[next]));
    benchmark::DoNotOptimize(buffer.data());
    next = next + 1 == texts.size() ? 0 : next + 1;
  };
  CountAllocationsPerCall(state, call);
  for (auto _ : state) call();
  state.SetItemsProcessed(state.iterations());
}

void BM_HandlerNameFromId_Cxx(benchmark::State& state, Texts which,
                              std::int32_t expected) {
  RunOverTexts(state, which, expected,
               &hu::TranslateToHumanReadableMediaHandler);
}

void BM_HandlerNameFromId_C(benchmark::State& state, Texts which,
                            std::int32_t expected) {
  RunCOverTexts<&halvex_handler_name_from_id>(state, which, expected);
}

void BM_HandlerIdFromName_Cxx(benchmark::State& state, Texts which,
                              std::int32_t expected) {
  RunOverTexts(state, which, expected,
               &hu::TranslateFromHumanReadableMediaHandler);
}

void BM_HandlerIdFromName_C(benchmark::State& state, Texts which,
                            std::int32_t expected) {
  RunCOverTexts<&halvex_handler_id_from_name>(state, which, expected);
}

// Reports with tracing off to state.range(0) slots that each store the state
// where only this thread reads it, connected for this benchmark alone: a
// C++ report to C++ slots, the C report to the same C++ slots, to C++ slots
// that call the C subscribers' callback, and to C subscribers.
// Tracing off, and the signal rid of the slots that the benchmark before
// disconnected: it drops them only in an emission that finds more of them
// than connected ones, and until then every report steps over them.
void StartReports() {
  pellmar::trace::ClearTraceSettings();
  hu::GetAppStateSignal()(hu::kAppState_Running);
}

std::vector<std::int32_t>& Received(std::size_t slots) {
  static std::vector<std::int32_t> received;
  received.assign(slots, 0);
  return received;
}

void StoreState(std::int32_t state, void* user) {
  *static_cast<std::int32_t*>(user) = state;
}

// What each C++ slot does: store the state itself, or call the callback that
// the C subscribers are given, with the same `user`.
enum class SlotWork { kStore, kCallback };

template <SlotWork work>
class CxxSlots {
 public:
  explicit CxxSlots(std::vector<std::int32_t>& targets) {
    for (std::int32_t& target : targets) {
      if constexpr (work == SlotWork::kStore) {
        connections_.emplace_back(hu::GetAppStateSignal().connect(
            [at = &target](hu::AppState value) { *at = value; }));
      } else {
        connections_.emplace_back(hu::GetAppStateSignal().connect(
            [callback = &StoreState, user = static_cast<void*>(&target)](
                hu::AppState value) { callback(value, user); }));
      }
    }
  }

 private:
  std::vector<boost::signals2::scoped_connection> connections_;
};

class CSubscribers {
 public:
  explicit CSubscribers(std::vector<std::int32_t>& targets) {
    for (std::int32_t& target : targets) {
      std::uint64_t token = 0;
      if (halvex_subscribe_app_state(&StoreState, &target, nullptr, &token) ==
          HALVEX_OK) {
        tokens_.push_back(token);
      }
    }
    complete_ = tokens_.size() == targets.size();
  }
  CSubscribers(const CSubscribers&) = delete;
  CSubscribers& operator=(const CSubscribers&) = delete;
  ~CSubscribers() {
    for (const std::uint64_t token : tokens_) halvex_unsubscribe(token);
  }

  bool complete() const { return complete_; }

 private:
  std::vector<std::uint64_t> tokens_;
  bool complete_ = false;
};

template <class Report>
void RunReports(benchmark::State& state, std::vector<std::int32_t>& received,
                Report report) {
  report();
  if (received.front() != hu::kAppState_Running) {
    state.SkipWithError("a slot was not called");
    return;
  }
  CountAllocationsPerCall(state, report);
  for (auto _ : state) report();
  state.SetItemsProcessed(state.iterations());
}

void BM_Notify_CxxCall_CxxSlots(benchmark::State& state) {
  StartReports();
  std::vector<std::int32_t>& received =
      Received(static_cast<std::size_t>(state.range(0)));
  const CxxSlots<SlotWork::kStore> slots(received);
  RunReports(state, received, [&received] {
    hu::NotifyAppStateChanged(hu::kAppState_Running);
    benchmark::DoNotOptimize(received.data());
  });
}

template <class Subscribers>
void RunCReports(benchmark::State& state) {
  StartReports();
  std::vector<std::int32_t>& received =
      Received(static_cast<std::size_t>(state.range(0)));
  const Subscribers subscribers(received);
  bool failed = false;
  RunReports(state, received, [&received, &failed] {
    failed |=
        halvex_notify_app_state_changed(hu::kAppState_Running) != HALVEX_OK;
    benchmark::DoNotOptimize(received.data());
  });
  if (failed) state.SkipWithError("halvex_notify_app_state_changed failed");
}

void BM_Notify_CCall_CxxSlots(benchmark::State& state) {
  RunCReports<CxxSlots<SlotWork::kStore>>(state);
}

void BM_Notify_CCall_CxxCallbackSlots(benchmark::State& state) {
  RunCReports<CxxSlots<SlotWork::kCallback>>(state);
}

void BM_Notify_CCall_CSubscribers(benchmark::State& state) {
  RunCReports<CSubscribers>(state);
}

// With no slot at all: the C report beside the C++ one, and both beside an
// emission of a signal of the same signature that nothing else touches.
void BM_Notify_NoSlot_BareEmission(benchmark::State& state) {
  static boost::signals2::signal<void(hu::AppState)> signal;
  const auto emit = [] { signal(hu::kAppState_Running); };
  CountAllocationsPerCall(state, emit);
  for (auto _ : state) emit();
  state.SetItemsProcessed(state.iterations());
}

// What a report does besides the emission: the state cell's seq_cst
// exchange and the read of the core library's trace-change count.
void BM_Notify_NoSlot_StateExchange(benchmark::State& state) {
  static std::atomic<std::int32_t> cell{0};
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        cell.exchange(hu::kAppState_Running, std::memory_order_seq_cst));
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Notify_NoSlot_TraceChangeCount(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(pellmar::trace::TraceChangeCount());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Notify_NoSlot_CxxCall(benchmark::State& state) {
  StartReports();
  const auto report = [] { hu::NotifyAppStateChanged(hu::kAppState_Running); };
  CountAllocationsPerCall(state, report);
  for (auto _ : state) report();
  state.SetItemsProcessed(state.iterations());
}

void BM_Notify_NoSlot_CCall(benchmark::State& state) {
  StartReports();
  bool failed = false;
  const auto report = [&failed] {
    failed |=
        halvex_notify_app_state_changed(hu::kAppState_Running) != HALVEX_OK;
  };
  CountAllocationsPerCall(state, report);
  for (auto _ : state) report();
  if (failed) state.SkipWithError("halvex_notify_app_state_changed failed");
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_NoteFromFrequency<CxxNoteFromFrequency>)
    ->Name("BM_NoteFromFrequency/GetNoteFromFrequency")
    ->Threads(1)
    ->UseRealTime();
BENCHMARK(BM_NoteFromFrequency<CNoteFromFrequency>)
    ->Name("BM_NoteFromFrequency/halvex_note_from_frequency")
    ->Threads(1)
    ->UseRealTime();
BENCHMARK(BM_NoteArray_ScalarCalls)->Threads(1)->UseRealTime();
BENCHMARK(BM_NoteArray_BatchCall)->Threads(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_NoteNameCxx, Natural_C5, 3)->Threads(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_NoteNameC, Natural_C5, 3)->Threads(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_NoteNameCxx, SharpPair_ASharpBb4, 1)
    ->Threads(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_NoteNameC, SharpPair_ASharpBb4, 1)
    ->Threads(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_HandlerNameFromId_Cxx, hit, Texts::kIds, HALVEX_OK)
    ->Threads(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_HandlerNameFromId_C, hit, Texts::kIds, HALVEX_OK)
    ->Threads(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_HandlerNameFromId_Cxx, miss, Texts::kUnknownIds,
                  HALVEX_E_NOT_FOUND)
    ->Threads(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_HandlerNameFromId_C, miss, Texts::kUnknownIds,
                  HALVEX_E_NOT_FOUND)
    ->Threads(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_HandlerIdFromName_Cxx, hit, Texts::kNames, HALVEX_OK)
    ->Threads(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_HandlerIdFromName_C, hit, Texts::kNames, HALVEX_OK)
    ->Threads(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_HandlerIdFromName_Cxx, miss, Texts::kUnknownNames,
                  HALVEX_E_NOT_FOUND)
    ->Threads(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_HandlerIdFromName_C, miss, Texts::kUnknownNames,
                  HALVEX_E_NOT_FOUND)
    ->Threads(1)
    ->UseRealTime();
BENCHMARK(BM_Notify_CxxCall_CxxSlots)
    ->Arg(1)
    ->Arg(8)
    ->Threads(1)
    ->UseRealTime();
BENCHMARK(BM_Notify_CCall_CxxSlots)->Arg(1)->Arg(8)->Threads(1)->UseRealTime();
BENCHMARK(BM_Notify_CCall_CxxCallbackSlots)
    ->Arg(1)
    ->Arg(8)
    ->Threads(1)
    ->UseRealTime();
BENCHMARK(BM_Notify_CCall_CSubscribers)
    ->Arg(1)
    ->Arg(8)
    ->Threads(1)
    ->UseRealTime();

BENCHMARK(BM_Notify_NoSlot_BareEmission)->Threads(1)->UseRealTime();
BENCHMARK(BM_Notify_NoSlot_StateExchange)->Threads(1)->UseRealTime();
BENCHMARK(BM_Notify_NoSlot_TraceChangeCount)->Threads(1)->UseRealTime();
BENCHMARK(BM_Notify_NoSlot_CxxCall)->Threads(1)->UseRealTime();
BENCHMARK(BM_Notify_NoSlot_CCall)->Threads(1)->UseRealTime();

}  // namespace
