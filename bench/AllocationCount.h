#pragma once
// Counts the heap allocations of the whole benchmark program, so a benchmark can report how many
// its timed loop made (the per-frame path and pool takes must make none).

#include <cstdint>

namespace bench_support {

/// Allocations made since the program started.
int64_t Allocations();

}  // namespace bench_support
