// Note costs beside their baselines: GetNoteFromFrequency beside the rule
// written out with powf and beside the common log2f one-liner, over one set
// of frequencies; GetNoteString beside a single letter lookup;
// SupportsSharpSymbol beside the same system call with the request zeroed
// whole. The library's functions run at 1 and 8 threads beside the
// machine's own scaling.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>

#include <benchmark/benchmark.h>

#include <halvex/testing/literal_note_rule.h>
#include <halvex/utility.h>
#include <pellmar/config/localizer.h>
#include <windows_version_standin/version_api.h>

#include "allocation_counter.h"
#include "scaling_baselines.h"

namespace {

namespace hu = halvex::utility;
namespace wv = windows_version_standin;
using halvex::bench::CountAllocationsPerCall;
using halvex::bench::OneAndEightThreads;

// Log-uniform from 10 Hz to 30 kHz, in a fixed shuffled order so that no
// method gains from neighbouring frequencies sharing a note.
constexpr std::size_t kFrequencyCount = 4096;

std::array<float, kFrequencyCount> MakeFrequencies() {
  std::array<float, kFrequencyCount> frequencies{};
  for (std::size_t i = 0; i < kFrequencyCount; ++i) {
    const double position =
        static_cast<double>(i) / static_cast<double>(kFrequencyCount - 1);
    frequencies[i] = static_cast<float>(10.0 * std::pow(3000.0, position));
  }
  std::mt19937 generator(20240601);
  std::shuffle(frequencies.begin(), frequencies.end(), generator);
  return frequencies;
}

const std::array<float, kFrequencyCount> kFrequencies = MakeFrequencies();

// The rule step by step, a powf call for each threshold tried.
[[gnu::noinline]] int LiteralPowfRule(float frequency, int* octave) {
  return halvex::testing::LiteralNoteFromFrequency(
      frequency, octave,
      [](float base, float exponent) { return std::pow(base, exponent); });
}

// Semitones from A4 by logarithm, rounded, then split into the same note and
// octave numbering.
[[gnu::noinline]] int Log2fOneLiner(float frequency, int* octave) {
  const long semitones = std::lround(12.0f * std::log2(frequency / 440.0f));
  const long fromA0 = semitones + 48;
  const long octaves = fromA0 >= 0 ? fromA0 / 12 : -((11 - fromA0) / 12);
  *octave = static_cast<int>(octaves);
  return static_cast<int>(fromA0 - 12 * octaves);
}

template <int (*NoteOf)(float, int*)>
void BM_NoteFromFrequency(benchmark::State& state) {
  // Threads start apart in the frequencies, so that they do not walk the
  // table in step.
  std::size_t next =
      static_cast<std::size_t>(state.thread_index()) * 509 % kFrequencyCount;
  for (auto _ : state) {
    int octave;
    const int note = NoteOf(kFrequencies[next], &octave);
    benchmark::DoNotOptimize(note);
    benchmark::DoNotOptimize(octave);
    next = (next + 1) % kFrequencyCount;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_LookupOneLetter(benchmark::State& state) {
  pellmar::config::Localizer& localizer = pellmar::config::Localizer::Get();
  const auto lookup = [&localizer] {
    benchmark::DoNotOptimize(
        localizer.LookupString("$$$/halvex/MusicalNotes/C=C"));
  };
  CountAllocationsPerCall(state, lookup);
  for (auto _ : state) lookup();
  state.SetItemsProcessed(state.iterations());
}

void BM_GetNoteString(benchmark::State& state, int note) {
  hu::U16String text;
  const auto name = [&text, note] {
    hu::GetNoteString(text, note, 4, false);
    benchmark::DoNotOptimize(text.data());
  };
  CountAllocationsPerCall(state, name);
  for (auto _ : state) name();
  state.SetItemsProcessed(state.iterations());
}

// The request zeroed whole by memset, its fields set, and the same system
// call.
[[gnu::noinline]] bool ZeroedRequestVistaOrLater() {
  wv::OSVERSIONINFOEXW info;
  std::memset(&info, 0, sizeof info);
  info.dwOSVersionInfoSize = sizeof info;
  info.dwMajorVersion = 6;
  info.dwMinorVersion = 0;
  wv::DWORDLONG conditions =
      wv::VerSetConditionMask(0, wv::VER_MAJORVERSION, wv::VER_GREATER_EQUAL);
  conditions = wv::VerSetConditionMask(conditions, wv::VER_MINORVERSION,
                                       wv::VER_GREATER_EQUAL);
  return wv::VerifyVersionInfoW(&info,
                                wv::VER_MAJORVERSION | wv::VER_MINORVERSION,
                                conditions) == wv::TRUE;
}

template <bool (*Supports)()>
void BM_SharpSymbol(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Supports());
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_NoteFromFrequency<hu::GetNoteFromFrequency>)
    ->Name("GetNoteFromFrequency")
    ->Apply(OneAndEightThreads);
BENCHMARK(BM_NoteFromFrequency<LiteralPowfRule>)
    ->Name("LiteralPowfRule")
    ->Threads(1)
    ->UseRealTime();
BENCHMARK(BM_NoteFromFrequency<Log2fOneLiner>)
    ->Name("Log2fOneLiner")
    ->Threads(1)
    ->UseRealTime();
BENCHMARK(BM_LookupOneLetter)->Apply(OneAndEightThreads);
BENCHMARK_CAPTURE(BM_GetNoteString, Natural_C5, 3)->Apply(OneAndEightThreads);
BENCHMARK_CAPTURE(BM_GetNoteString, SharpPair_ASharpBb4, 1)
    ->Apply(OneAndEightThreads);
BENCHMARK(BM_SharpSymbol<hu::SupportsSharpSymbol>)
    ->Name("SupportsSharpSymbol")
    ->Apply(OneAndEightThreads);
BENCHMARK(BM_SharpSymbol<ZeroedRequestVistaOrLater>)
    ->Name("ZeroedRequestVistaOrLater")
    ->Apply(OneAndEightThreads);
HALVEX_BENCHMARK_SCALING_BASELINES();

}  // namespace
