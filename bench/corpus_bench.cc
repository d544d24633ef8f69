// SPDX-License-Identifier: MIT
// The fixed corpus of 22 expressions, side by side with the floor (what any parse that honours
// the zone at each call must pay) and with glibc's strptime on the texts that name a whole date;
// the string functions; texts of up to a megabyte. Each benchmark sets its own zone before it
// starts timing. The corpus repeats the same few instants, which a per-thread cache of local
// conversions answers again and again: real_work_bench.cc measures texts that do not repeat.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

#include "alloc_scope.h"
#include "morva-time.h"
#include "registry.h"
#include "zones.h"

namespace morva::bench {
namespace {

constexpr const char* kCorpus[] = {
    "10:30pm",
    "22:15:05",
    "10am",
    "tomorrow 10am",
    "feb 25 2021 07:45:12 utc",
    "2021-02-25",
    "2021-02-25.10:30:00+05:30",
    "2/25/2021",
    "25 february 2021",
    "25-feb-2021",
    "feb 25",
    "20210225",
    "friday",
    "next tuesday",
    "last friday",
    "3 weeks ago",
    "+2 hours",
    "1 day 3 hours ago",
    "last month",
    "yesterday 14:00 est",
    "10:30 -0500",
    "10:30:15.250 pst",
};
constexpr std::size_t kCorpusSize = sizeof kCorpus / sizeof kCorpus[0];

// The texts of the corpus that name a whole date, each with the strptime format that reads it.
struct Absolute {
  const char* text;
  const char* format;
};

constexpr Absolute kAbsolute[] = {
    {"feb 25 2021 07:45:12 utc", "%b %d %Y %H:%M:%S utc"},
    {"2021-02-25", "%Y-%m-%d"},
    {"2021-02-25.10:30:00+05:30", "%Y-%m-%d.%H:%M:%S%z"},
    {"2/25/2021", "%m/%d/%Y"},
    {"25 february 2021", "%d %B %Y"},
    {"25-feb-2021", "%d-%b-%Y"},
    {"20210225", "%Y%m%d"},
};
constexpr std::size_t kAbsoluteSize = sizeof kAbsolute / sizeof kAbsolute[0];

void floor_cost(benchmark::State& state, Zone zone) {
  apply_zone(zone);
  AllocationScope scope(state);
  for (auto _ : state) {
    const std::time_t now = std::time(nullptr);
    tzset();
    std::tm utc{};
    std::tm local{};
    benchmark::DoNotOptimize(gmtime_r(&now, &utc));
    benchmark::DoNotOptimize(localtime_r(&now, &local));
    benchmark::ClobberMemory();
  }
}

void getdate_one(benchmark::State& state, Zone zone, const char* text) {
  apply_zone(zone);
  if (morva_getdate(text) == -1) state.SkipWithError("the expression does not parse");
  AllocationScope scope(state);
  for (auto _ : state) benchmark::DoNotOptimize(morva_getdate(text));
}

void getdate_mixed(benchmark::State& state, Zone zone) {
  apply_zone(zone);
  AllocationScope scope(state);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(morva_getdate(kCorpus[i]));
    i = i + 1 == kCorpusSize ? 0 : i + 1;
  }
}

// Each call with a "now" one day, one hour, one minute and one second after the last one's, so
// that no instant that a parse converts comes round again while the library still holds its
// conversion: the cost of a parse whose local conversions all go to the platform.
constexpr int64_t kFreshFirst = 946684800;  // 2000-01-01 00:00:00 UTC
constexpr int64_t kFreshLast = 1893456000;  // 2030-01-01 00:00:00 UTC
constexpr int64_t kFreshStep = 90061;

void getdate_fresh_mixed(benchmark::State& state, Zone zone) {
  apply_zone(zone);
  AllocationScope scope(state);
  std::size_t i = 0;
  int64_t now = kFreshFirst;
  for (auto _ : state) {
    benchmark::DoNotOptimize(morva_getdate_at(kCorpus[i], static_cast<time_t>(now)));
    i = i + 1 == kCorpusSize ? 0 : i + 1;
    now = now + kFreshStep > kFreshLast ? kFreshFirst : now + kFreshStep;
  }
}

void getdate_absolute_mixed(benchmark::State& state, Zone zone) {
  apply_zone(zone);
  AllocationScope scope(state);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(morva_getdate(kAbsolute[i].text));
    i = i + 1 == kAbsoluteSize ? 0 : i + 1;
  }
}

enum class Peer { kMktime, kTimegm };

std::time_t strptime_peer(const Absolute& a, Peer peer) {
  std::tm tm{};
  tm.tm_isdst = -1;
  if (strptime(a.text, a.format, &tm) == nullptr) return -1;
  return peer == Peer::kMktime ? mktime(&tm) : timegm(&tm);
}

void strptime_one(benchmark::State& state, Zone zone, Absolute a, Peer peer) {
  apply_zone(zone);
  if (strptime_peer(a, peer) == -1) state.SkipWithError("strptime does not read the text");
  AllocationScope scope(state);
  for (auto _ : state) benchmark::DoNotOptimize(strptime_peer(a, peer));
}

void strptime_mixed(benchmark::State& state, Zone zone, Peer peer) {
  apply_zone(zone);
  AllocationScope scope(state);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(strptime_peer(kAbsolute[i], peer));
    i = i + 1 == kAbsoluteSize ? 0 : i + 1;
  }
}

void strings_valstr(benchmark::State& state, Zone zone) {
  apply_zone(zone);
  AllocationScope scope(state);
  int32_t v = 694861;
  for (auto _ : state) {
    benchmark::DoNotOptimize(morva_time_valstr(v));
    v = v == 694861 ? 3661 : 694861;
  }
}

template <const char* (*Render)(const time_t*)>
void strings_isostr(benchmark::State& state, Zone zone) {
  apply_zone(zone);
  AllocationScope scope(state);
  const time_t instant = 1614239112;  // 2021-02-25 07:45:12 UTC
  for (auto _ : state) benchmark::DoNotOptimize(Render(&instant));
}

void strings_formatted(benchmark::State& state, Zone zone) {
  apply_zone(zone);
  char buf[64];
  AllocationScope scope(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        morva_getdate_formatted(buf, sizeof buf, "feb 25 2021 07:45:12 utc", "%Y-%m-%d %T"));
    benchmark::ClobberMemory();
  }
}

// Long texts: what the scanner and grammar do per byte, from 1 KB to 1 MB.
enum class Filler { kBlanks, kComment, kLongWord, kRelativeItems };

std::string long_text(Filler filler, std::size_t size) {
  std::string text;
  switch (filler) {
    case Filler::kBlanks:
      text.assign(size - 5, ' ');
      text += "10:30";
      break;
    case Filler::kComment:
      text = "(";
      text.append(size - 8, 'c');
      text += ") 10:30";
      break;
    case Filler::kLongWord:
      text.assign(size, 'w');
      break;
    case Filler::kRelativeItems:
      while (text.size() + 7 <= size) text += "+1 sec ";
      break;
  }
  return text;
}

void long_input(benchmark::State& state, Zone zone, Filler filler) {
  apply_zone(zone);
  const auto size = static_cast<std::size_t>(state.range(0));
  const std::string text = long_text(filler, size);
  AllocationScope scope(state);
  for (auto _ : state) benchmark::DoNotOptimize(morva_getdate(text.c_str()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
  state.SetComplexityN(state.range(0));
}

}  // namespace

void register_corpus_benchmarks() {
  for (const Zone& zone : kZones) {
    const std::string z = zone.label;
    benchmark::RegisterBenchmark((z + "/floor").c_str(), floor_cost, zone);
    benchmark::RegisterBenchmark((z + "/getdate/mixed").c_str(), getdate_mixed, zone);
    benchmark::RegisterBenchmark((z + "/getdate/absolute_mixed").c_str(), getdate_absolute_mixed,
                                 zone);
    benchmark::RegisterBenchmark((z + "/getdate_fresh/mixed").c_str(), getdate_fresh_mixed, zone);
    benchmark::RegisterBenchmark((z + "/strptime_mktime/mixed").c_str(), strptime_mixed, zone,
                                 Peer::kMktime);
    benchmark::RegisterBenchmark((z + "/strptime_timegm/mixed").c_str(), strptime_mixed, zone,
                                 Peer::kTimegm);
    for (const char* text : kCorpus)
      benchmark::RegisterBenchmark((z + "/getdate/" + text).c_str(), getdate_one, zone, text);
    for (const Absolute& a : kAbsolute) {
      benchmark::RegisterBenchmark((z + "/strptime_mktime/" + a.text).c_str(), strptime_one, zone,
                                   a, Peer::kMktime);
      benchmark::RegisterBenchmark((z + "/strptime_timegm/" + a.text).c_str(), strptime_one, zone,
                                   a, Peer::kTimegm);
    }
    benchmark::RegisterBenchmark((z + "/strings/valstr").c_str(), strings_valstr, zone);
    benchmark::RegisterBenchmark((z + "/strings/isostr").c_str(), strings_isostr<morva_time_isostr>,
                                 zone);
    benchmark::RegisterBenchmark((z + "/strings/isostr_utc").c_str(),
                                 strings_isostr<morva_time_isostr_utc>, zone);
    benchmark::RegisterBenchmark((z + "/strings/isostr_nolocal").c_str(),
                                 strings_isostr<morva_time_isostr_nolocal>, zone);
    benchmark::RegisterBenchmark((z + "/strings/getdate_formatted").c_str(), strings_formatted,
                                 zone);
    struct Long {
      const char* name;
      Filler filler;
    };
    constexpr Long kLong[] = {
        {"blanks", Filler::kBlanks},
        {"comment", Filler::kComment},
        {"long_word", Filler::kLongWord},
        {"relative_items", Filler::kRelativeItems},
    };
    for (const Long& l : kLong) {
      benchmark::RegisterBenchmark((z + "/long/" + l.name).c_str(), long_input, zone, l.filler)
          ->RangeMultiplier(4)
          ->Range(1 << 10, 1 << 20)
          ->Complexity(benchmark::oN);
    }
  }
}

}  // namespace morva::bench
