// SPDX-License-Identifier: MIT
// The zone engine's two conversions, an instant to local time and a wall time to its instants,
// on distinct random instants (1970-2038) in UTC, a fixed offset, America/New_York and
// Australia/Lord_Howe (half-hour daylight time), from one thread and from 2, 4 and 8 at once;
// the per-call lookup of the local zone with TZ set and unset; and beside them glibc's
// localtime_r and the floor any engine must pay: a search of the zone's transitions in a
// sorted table built in advance. glibc takes a process-wide lock in every localtime_r; the
// engine's zones are read-only, so its threads do not meet.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "zone/local_zone.h"
#include "zone/zone.h"

namespace {

struct BenchZone {
  const char* label;
  const char* tz;  // the TZ value that names it, for localtime_r
};
constexpr BenchZone kZones[] = {{"UTC", "UTC"},
                                {"+05:30", "<+0530>-5:30"},
                                {"America/New_York", "America/New_York"},
                                {"Australia/Lord_Howe", "Australia/Lord_Howe"}};
constexpr int kZoneCount = 4;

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
      morva::detail::zone_from_posix("<+0530>-5:30", nullptr),
      morva::detail::zone_from_file("/usr/share/zoneinfo/America/New_York", nullptr),
      morva::detail::zone_from_file("/usr/share/zoneinfo/Australia/Lord_Howe", nullptr)};
  if (!zones[i]) std::abort();
  return *zones[i];
}

std::string label(std::size_t which) {
  return std::string(kZones[which].label) + " (" + std::to_string(zone(which).bytes) + " bytes)";
}

// Each thread starts elsewhere in the instants, so that no two convert the same one.
std::size_t first_index(const benchmark::State& state) {
  return static_cast<std::size_t>(state.thread_index()) * 4099;
}

void local_tm(benchmark::State& state) {
  const std::size_t which = static_cast<std::size_t>(state.range(0));
  const morva::detail::Zone& z = zone(which);
  const std::vector<int64_t>& ts = instants();
  std::size_t i = first_index(state);
  std::tm tm{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(morva::detail::zone_local_tm(z, ts[i++ & (ts.size() - 1)], &tm));
    benchmark::ClobberMemory();
  }
  state.SetLabel(label(which));
  state.SetItemsProcessed(state.iterations());
}

void resolve(benchmark::State& state) {
  const std::size_t which = static_cast<std::size_t>(state.range(0));
  const morva::detail::Zone& z = zone(which);
  const std::vector<int64_t>& ts = instants();
  std::size_t i = first_index(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(morva::detail::zone_resolve_local(z, ts[i++ & (ts.size() - 1)]));
  }
  state.SetLabel(label(which));
  state.SetItemsProcessed(state.iterations());
}

// The floor: the offset at an instant from a sorted table of (transition, offset) built in
// advance, as a hand-written converter of one zone would keep it.
void table_floor(benchmark::State& state) {
  const std::size_t which = static_cast<std::size_t>(state.range(0));
  const morva::detail::Zone& z = zone(which);
  std::vector<int64_t> at(z.transitions, z.transitions + z.timeline_count);
  std::vector<int32_t> offset;
  for (uint32_t k = 0; k < z.timeline_count; ++k)
    offset.push_back(z.types[z.transition_types[k]].offset);
  const int32_t before = z.types[z.before_type].offset;
  const std::vector<int64_t>& ts = instants();
  std::size_t i = first_index(state);
  for (auto _ : state) {
    const int64_t t = ts[i++ & (ts.size() - 1)];
    const auto it = std::upper_bound(at.begin(), at.end(), t);
    benchmark::DoNotOptimize(
        it == at.begin() ? before : offset[static_cast<std::size_t>(it - at.begin() - 1)]);
  }
  state.SetLabel(label(which));
  state.SetItemsProcessed(state.iterations());
}

void platform(benchmark::State& state) {
  const std::size_t which = static_cast<std::size_t>(state.range(0));
  if (state.thread_index() == 0) {
    setenv("TZ", kZones[which].tz, 1);
    tzset();
  }
  const std::vector<int64_t>& ts = instants();
  std::size_t i = first_index(state);
  std::tm tm{};
  for (auto _ : state) {
    const std::time_t t = static_cast<std::time_t>(ts[i++ & (ts.size() - 1)]);
    benchmark::DoNotOptimize(localtime_r(&t, &tm));
    benchmark::ClobberMemory();
  }
  state.SetLabel(kZones[which].label);
  state.SetItemsProcessed(state.iterations());
}

// What one exported call pays for its local zone and one conversion in it: TZ read and
// compared, and with TZ unset the system zone file checked once a clock second.
void local_zone_call(benchmark::State& state) {
  const bool tz_set = state.range(0) != 0;
  if (state.thread_index() == 0) {
    if (tz_set) {
      setenv("TZ", "America/New_York", 1);
    } else {
      unsetenv("TZ");
    }
  }
  const std::vector<int64_t>& ts = instants();
  std::size_t i = first_index(state);
  std::tm tm{};
  for (auto _ : state) {
    const morva::detail::Zone* z = morva::detail::local_zone();
    if (z == nullptr) {
      state.SkipWithError("the local zone is the platform's");
      break;
    }
    benchmark::DoNotOptimize(morva::detail::zone_local_tm(*z, ts[i++ & (ts.size() - 1)], &tm));
  }
  state.SetLabel(tz_set ? "TZ=America/New_York" : "TZ unset");
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(local_tm)
    ->Name("zone_local_tm")
    ->DenseRange(0, kZoneCount - 1)
    ->ThreadRange(1, 8)
    ->UseRealTime();
BENCHMARK(resolve)
    ->Name("zone_resolve_local")
    ->DenseRange(0, kZoneCount - 1)
    ->ThreadRange(1, 8)
    ->UseRealTime();
BENCHMARK(table_floor)->Name("table_lookup")->DenseRange(0, kZoneCount - 1);
BENCHMARK(platform)
    ->Name("localtime_r")
    ->DenseRange(0, kZoneCount - 1)
    ->ThreadRange(1, 8)
    ->UseRealTime();
BENCHMARK(local_zone_call)
    ->Name("local_zone+zone_local_tm")
    ->DenseRange(0, 1)
    ->ThreadRange(1, 8)
    ->UseRealTime();

BENCHMARK_MAIN();
