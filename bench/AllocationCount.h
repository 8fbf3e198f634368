#pragma once
// Counts the heap allocations of the whole benchmark program, so a benchmark can report how many
// its timed loop made (the per-frame path and pool takes must make none).

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench_support {

/// Allocations made since the program started.
int64_t Allocations();

/// Reports the allocations made since `before` as the counter "allocs/op".
inline void ReportAllocations(benchmark::State& state, int64_t before) {
    state.counters["allocs/op"] =
        benchmark::Counter(static_cast<double>(Allocations() - before), benchmark::Counter::kAvgIterations);
}

}  // namespace bench_support
