// SPDX-License-Identifier: MIT
// The benchmark executable: every family registered, then run as the command line asks.
#include <benchmark/benchmark.h>

#include "registry.h"

int main(int argc, char** argv) {
  morva::bench::register_corpus_benchmarks();
  morva::bench::register_real_work_benchmarks();
  morva::bench::register_modern_benchmarks();
  morva::bench::register_batch_benchmarks();
  morva::bench::register_find_benchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
