// Lifecycle costs beside their floors: a predicate beside a bare atomic load,
// a report with tracing off and one slot beside a bare emission of a signal
// with one slot. Each at 1 and 8 threads beside the machine's own scaling.

#include <atomic>
#include <cstdint>

#include <benchmark/benchmark.h>
#include <boost/signals2/signal.hpp>

#include <halvex/utility.h>
#include <pellmar/standin/trace_settings.h>

#include "allocation_counter.h"
#include "scaling_baselines.h"

namespace {

namespace hu = halvex::utility;
using halvex::bench::CountAllocationsPerCall;
using halvex::bench::OneAndEightThreads;

std::atomic<std::int32_t> bareState{hu::kAppState_Running};

void BM_BareAtomicLoad(benchmark::State& state) {
  for (auto _ : state) {
    const std::int32_t value = bareState.load(std::memory_order_seq_cst);
    benchmark::DoNotOptimize(value == 2 || value == 3);
  }
  state.SetItemsProcessed(state.iterations());
}

// What any predicate must do, behind a call the compiler cannot inline.
[[gnu::noinline]] bool OutOfLineStateIsRunning() {
  const std::int32_t value = bareState.load(std::memory_order_seq_cst);
  return value == 2 || value == 3;
}

void BM_OutOfLineAtomicLoad(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(OutOfLineStateIsRunning());
  state.SetItemsProcessed(state.iterations());
}

void BM_IsEventLoopRunning(benchmark::State& state) {
  if (state.thread_index() == 0) {
    hu::NotifyAppStateChanged(hu::kAppState_Running);
  }
  for (auto _ : state) benchmark::DoNotOptimize(hu::IsEventLoopRunning());
  state.SetItemsProcessed(state.iterations());
}

// The slot writes only what its own thread reads, so that the slot adds no
// sharing of its own to the emissions.
thread_local int received = 0;

void Receive(int value) { received = value; }

void BM_BareSignalEmission(benchmark::State& state) {
  static boost::signals2::signal<void(int)> signal;
  static const boost::signals2::connection connection =
      signal.connect(&Receive);
  const auto emit = [] {
    signal(hu::kAppState_Running);
    benchmark::DoNotOptimize(received);
  };
  CountAllocationsPerCall(state, emit);
  for (auto _ : state) emit();
  state.SetItemsProcessed(state.iterations());
}

// One slot connected for the whole program: the library's signal is shared by
// every benchmark thread, as the bare one is.
void ConnectOneSlot() {
  static const boost::signals2::connection connection =
      hu::GetAppStateSignal().connect(
          [](hu::AppState value) { Receive(value); });
}

void BM_NotifyAppStateChanged(benchmark::State& state) {
  if (state.thread_index() == 0) pellmar::trace::ClearTraceSettings();
  ConnectOneSlot();
  const auto report = [] {
    hu::NotifyAppStateChanged(hu::kAppState_Running);
    benchmark::DoNotOptimize(received);
  };
  report();
  CountAllocationsPerCall(state, report);
  for (auto _ : state) report();
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_BareAtomicLoad)->Apply(OneAndEightThreads);
BENCHMARK(BM_OutOfLineAtomicLoad)->Apply(OneAndEightThreads);
BENCHMARK(BM_IsEventLoopRunning)->Apply(OneAndEightThreads);
BENCHMARK(BM_BareSignalEmission)->Apply(OneAndEightThreads);
BENCHMARK(BM_NotifyAppStateChanged)->Apply(OneAndEightThreads);
HALVEX_BENCHMARK_SCALING_BASELINES();

}  // namespace
