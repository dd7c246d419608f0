// Lifecycle costs beside their floors: a predicate beside a bare atomic load,
// a report beside a bare signal emission.

#include <atomic>
#include <cstdint>

#include <benchmark/benchmark.h>
#include <boost/signals2/signal.hpp>

#include <halvex/utility.h>
#include <pellmar/trace/trace.h>

#include "allocation_counter.h"

namespace {

namespace hu = halvex::utility;

std::atomic<std::int32_t> bareState{hu::kAppState_Running};

void BM_BareAtomicLoad(benchmark::State& state) {
  for (auto _ : state) {
    const std::int32_t value = bareState.load(std::memory_order_seq_cst);
    benchmark::DoNotOptimize(value == 2 || value == 3);
  }
}
BENCHMARK(BM_BareAtomicLoad);

void BM_IsEventLoopRunning(benchmark::State& state) {
  hu::NotifyAppStateChanged(hu::kAppState_Running);
  for (auto _ : state) benchmark::DoNotOptimize(hu::IsEventLoopRunning());
}
BENCHMARK(BM_IsEventLoopRunning);

void BM_BareSignalEmission(benchmark::State& state) {
  boost::signals2::signal<void(int)> signal;
  int received = 0;
  signal.connect([&received](int value) { received = value; });
  halvex::bench::AllocationCounter allocations;
  for (auto _ : state) {
    signal(2);
    benchmark::DoNotOptimize(received);
  }
  allocations.Report(state);
}
BENCHMARK(BM_BareSignalEmission);

void BM_NotifyAppStateChanged(benchmark::State& state) {
  pellmar::trace::ClearTraceSettings();
  int received = 0;
  boost::signals2::scoped_connection connection =
      hu::GetAppStateSignal().connect(
          [&received](hu::AppState value) { received = value; });
  hu::NotifyAppStateChanged(hu::kAppState_Running);
  halvex::bench::AllocationCounter allocations;
  for (auto _ : state) {
    hu::NotifyAppStateChanged(hu::kAppState_Running);
    benchmark::DoNotOptimize(received);
  }
  allocations.Report(state);
}
BENCHMARK(BM_NotifyAppStateChanged);

}  // namespace
