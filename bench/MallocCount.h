#pragma once
// Counts every malloc, calloc and realloc of the process (glibc), so a benchmark can also see the
// allocations of C libraries that never go through operator new, such as Box2D's b2Alloc. Link
// MallocCount.cpp into a benchmark program to turn the count on; operator new (AllocationCount)
// allocates through malloc, so this count includes that one.

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench_support {

/// malloc-family calls made since the program started.
int64_t Mallocs();

/// Reports the malloc-family calls from `before` to `after` as the counter "mallocs/op". Take
/// `after` before setting any counter: a new counter allocates.
inline void ReportMallocs(benchmark::State& state, int64_t before, int64_t after) {
    state.counters["mallocs/op"] =
        benchmark::Counter(static_cast<double>(after - before), benchmark::Counter::kAvgIterations);
}

}  // namespace bench_support
