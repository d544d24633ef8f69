// SPDX-License-Identifier: MIT
// The allocations a benchmark's timed loop made, reported per iteration as the counter "allocs".
#ifndef MORVA_TIME_BENCH_ALLOC_SCOPE_H
#define MORVA_TIME_BENCH_ALLOC_SCOPE_H

#include <benchmark/benchmark.h>

#include <cstdint>

#include "alloc_counter.h"

namespace morva::bench {

// Constructed just before the timed loop and destroyed after it, on the thread that runs it; in
// a threaded benchmark each thread reports its own and the benchmark library divides the sum by
// the iterations of all threads.
class AllocationScope {
 public:
  explicit AllocationScope(benchmark::State& state) : state_(state), start_(thread_allocations()) {}
  ~AllocationScope() {
    const auto made = static_cast<double>(thread_allocations() - start_);
    state_.counters["allocs"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
  }
  AllocationScope(const AllocationScope&) = delete;
  AllocationScope& operator=(const AllocationScope&) = delete;

 private:
  benchmark::State& state_;
  uint64_t start_;
};

}  // namespace morva::bench

#endif  // MORVA_TIME_BENCH_ALLOC_SCOPE_H
