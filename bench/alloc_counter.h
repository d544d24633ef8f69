// SPDX-License-Identifier: MIT
// Counts heap allocations per thread, so that a benchmark can report how many happened inside
// its timed loop, and a threaded one how many its own threads made.
#ifndef MORVA_TIME_BENCH_ALLOC_COUNTER_H
#define MORVA_TIME_BENCH_ALLOC_COUNTER_H

#include <cstdint>

namespace morva::bench {

// Number of malloc, calloc and realloc calls that the calling thread has made since it started.
// Each thread of a threaded benchmark counts its own, and the benchmark library sums the
// threads' counters.
uint64_t thread_allocations();

}  // namespace morva::bench

#endif  // MORVA_TIME_BENCH_ALLOC_COUNTER_H
