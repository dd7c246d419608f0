// The C interface beside the C++ calls it forwards to: note from frequency,
// and a note's name in UTF-8, the C++ call followed by ToUtf8 as a C++
// caller who wants UTF-8 writes it. What the C call adds is the forwarding,
// the status and the conversion straight into the caller's buffer.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include <halvex/halvex_c.h>
#include <halvex/text.h>
#include <halvex/utility.h>

#include "allocation_counter.h"

namespace {

namespace hu = halvex::utility;
using halvex::bench::CountAllocationsPerCall;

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

BENCHMARK(BM_NoteFromFrequency<CxxNoteFromFrequency>)
    ->Name("BM_NoteFromFrequency/GetNoteFromFrequency")
    ->Threads(1)
    ->UseRealTime();
BENCHMARK(BM_NoteFromFrequency<CNoteFromFrequency>)
    ->Name("BM_NoteFromFrequency/halvex_note_from_frequency")
    ->Threads(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_NoteNameCxx, Natural_C5, 3)->Threads(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_NoteNameC, Natural_C5, 3)->Threads(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_NoteNameCxx, SharpPair_ASharpBb4, 1)
    ->Threads(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_NoteNameC, SharpPair_ASharpBb4, 1)
    ->Threads(1)
    ->UseRealTime();

}  // namespace
