// SPDX-License-Identifier: MIT
// Counts the heap allocations of the whole process, so that a benchmark can report how many
// happened inside its timed loop.
#ifndef MORVA_TIME_BENCH_ALLOC_COUNTER_H
#define MORVA_TIME_BENCH_ALLOC_COUNTER_H

#include <cstdint>

namespace morva::bench {

// Number of malloc, calloc and realloc calls since the process started.
uint64_t allocations();

}  // namespace morva::bench

#endif  // MORVA_TIME_BENCH_ALLOC_COUNTER_H
