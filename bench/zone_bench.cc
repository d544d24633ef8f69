// SPDX-License-Identifier: MIT
// The zone engine against glibc's localtime_r: one local conversion of distinct random
// instants (1970-2038) in UTC, America/New_York and Europe/Berlin, from one thread and from
// 2, 4 and 8 threads at once. glibc takes a process-wide lock in every localtime_r; the
// engine's zone is read-only, so its threads do not meet.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "zone/zone.h"

namespace {

constexpr const char* kZones[] = {"UTC", "America/New_York", "Europe/Berlin"};

const std::vector<int64_t>& instants() {
  static const std::vector<int64_t> values = [] {
    std::mt19937_64 rng(42);
    std::uniform_int_distribution<int64_t> range(0, INT32_MAX);
    std::vector<int64_t> v(1 << 16);
    for (int64_t& t : v) t = range(rng);
    return v;
  }();
  return values;
}

const morva::detail::Zone& zone(std::size_t i) {
  static const morva::detail::ZonePtr zones[] = {
      morva::detail::zone_from_file("/usr/share/zoneinfo/UTC", nullptr),
      morva::detail::zone_from_file("/usr/share/zoneinfo/America/New_York", nullptr),
      morva::detail::zone_from_file("/usr/share/zoneinfo/Europe/Berlin", nullptr)};
  if (!zones[i]) std::abort();
  return *zones[i];
}

void engine(benchmark::State& state) {
  const std::size_t which = static_cast<std::size_t>(state.range(0));
  const morva::detail::Zone& z = zone(which);
  const std::vector<int64_t>& ts = instants();
  // Each thread starts elsewhere in the instants, so that no two convert the same one.
  std::size_t i = static_cast<std::size_t>(state.thread_index()) * 4099;
  std::tm tm{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(morva::detail::zone_local_tm(z, ts[i++ & (ts.size() - 1)], &tm));
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::string(kZones[which]) + " (" + std::to_string(z.bytes) + " bytes)");
  state.SetItemsProcessed(state.iterations());
}

void platform(benchmark::State& state) {
  const std::size_t which = static_cast<std::size_t>(state.range(0));
  if (state.thread_index() == 0) {
    setenv("TZ", kZones[which], 1);
    tzset();
  }
  const std::vector<int64_t>& ts = instants();
  std::size_t i = static_cast<std::size_t>(state.thread_index()) * 4099;
  std::tm tm{};
  for (auto _ : state) {
    const std::time_t t = static_cast<std::time_t>(ts[i++ & (ts.size() - 1)]);
    benchmark::DoNotOptimize(localtime_r(&t, &tm));
    benchmark::ClobberMemory();
  }
  state.SetLabel(kZones[which]);
  state.SetItemsProcessed(state.iterations());
}

void resolve(benchmark::State& state) {
  const std::size_t which = static_cast<std::size_t>(state.range(0));
  const morva::detail::Zone& z = zone(which);
  const std::vector<int64_t>& ts = instants();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(morva::detail::zone_resolve_local(z, ts[i++ & (ts.size() - 1)]));
  }
  state.SetLabel(kZones[which]);
}

}  // namespace

BENCHMARK(engine)->Name("zone_local_tm")->DenseRange(0, 2)->ThreadRange(1, 8)->UseRealTime();
BENCHMARK(platform)->Name("localtime_r")->DenseRange(0, 2)->ThreadRange(1, 8)->UseRealTime();
BENCHMARK(resolve)->Name("zone_resolve_local")->DenseRange(0, 2);

BENCHMARK_MAIN();
