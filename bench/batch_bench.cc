// SPDX-License-Identifier: MIT
// The batch calls against a loop of morva_parse: the distinct local log timestamps of
// log_distinct ("2024-03-10 14:22:01"), read in the process's zone with the clock as now, one by
// one or a thousand texts to a call of morva_parse_batch_offsets64 (Apache Arrow's layout), under
// every zone setting of the process.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "alloc_scope.h"
#include "morva-time.h"
#include "registry.h"
#include "text_sets.h"
#include "zones.h"

namespace morva::bench {
namespace {

// Texts handed to one batch call: a chunk as a reader of a column or of a file takes them.
constexpr std::size_t kChunk = 1000;

// The set as one data buffer with n + 1 offsets.
struct Column {
  std::string data;
  std::vector<int64_t> offsets{0};
};

Column column_of(const TextSet& set) {
  Column c;
  for (std::size_t i = 0; i < set.size(); ++i) {
    c.data += set.text(i);
    c.offsets.push_back(static_cast<int64_t>(c.data.size()));
  }
  return c;
}

enum class BatchWork : uint8_t { kOneByOne, kBatch };

// Both read as morva_options_init leaves the options: the process's zone, the clock.
template <BatchWork W>
void batch_work(benchmark::State& state, Zone zone) {
  apply_zone(zone);
  const TextSet& set = text_set(TextSetKind::kLogDistinct, zone);
  const Column column = column_of(set);
  const std::size_t chunks = set.size() / kChunk;
  morva_options o;
  morva_options_init(&o);
  // Every 97th text must name its instant (or, in an hour that the autumn change repeats, the
  // other one), by both ways, or no figure is given.
  std::vector<int64_t> seconds(kChunk);
  for (std::size_t c = 0; c < chunks; c += 97) {
    if (morva_parse_batch_offsets64(column.data.data(), &column.offsets[c * kChunk], kChunk, &o,
                                    seconds.data(), nullptr, nullptr) != 0) {
      state.SkipWithError("the batch call fails a text of log_distinct");
      return;
    }
    for (std::size_t k = 0; k < kChunk; ++k) {
      morva_result r;
      const std::size_t i = c * kChunk + k;
      if (morva_parse(set.text(i), &o, &r) != 0 || r.seconds != seconds[k] ||
          (r.seconds != set.instant(i) && r.seconds - set.instant(i) != 3600 &&
           set.instant(i) - r.seconds != 3600)) {
        state.SkipWithError((std::string("misread ") + set.text(i)).c_str());
        return;
      }
    }
  }
  std::size_t c = 0;
  {
    AllocationScope scope(state);
    for (auto _ : state) {
      if constexpr (W == BatchWork::kOneByOne) {
        for (std::size_t k = 0; k < kChunk; ++k) {
          morva_result r;
          benchmark::DoNotOptimize(morva_parse(set.text(c * kChunk + k), &o, &r));
          seconds[k] = r.seconds;
        }
      } else {
        benchmark::DoNotOptimize(morva_parse_batch_offsets64(column.data.data(),
                                                             &column.offsets[c * kChunk], kChunk,
                                                             &o, seconds.data(), nullptr, nullptr));
      }
      benchmark::DoNotOptimize(seconds.data());
      benchmark::ClobberMemory();
      c = c + 1 == chunks ? 0 : c + 1;
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kChunk));
}

}  // namespace

void register_batch_benchmarks() {
  for (const Zone& zone : kZones) {
    const std::string base = std::string(zone.label) + "/log_distinct/";
    benchmark::RegisterBenchmark((base + "morva_parse_each").c_str(),
                                 batch_work<BatchWork::kOneByOne>, zone);
    benchmark::RegisterBenchmark((base + "morva_parse_batch").c_str(),
                                 batch_work<BatchWork::kBatch>, zone);
  }
}

}  // namespace morva::bench
