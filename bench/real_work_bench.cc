// SPDX-License-Identifier: MIT
// Real work: thousands of different log timestamps, mail dates and relative phrases, each set
// parsed by the library, by the platform's peer (strptime with mktime or timegm, or a hand
// computation with localtime_r and mktime for phrases) and reduced to the floor, under every
// zone setting; and the same on 1 to 8 threads, where a process-wide lock shows as lost
// throughput.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <iterator>
#include <mutex>
#include <string>

#include "alloc_scope.h"
#include "hand_parsers.h"
#include "morva-time.h"
#include "registry.h"
#include "text_sets.h"
#include "zones.h"

namespace morva::bench {
namespace {

enum class Work : uint8_t {
  kGetdate,          // morva_getdate_at(text, now)
  kModern,           // morva_parse_n(text, length) with the same now, in the process's zone
  kHandTable,        // a hand-written reader of the one shape and a table of the zone's changes
  kFloor,            // time() + tzset() + gmtime_r + localtime_r of the text's instant
  kStrptimeMktime,   // strptime, then mktime: a local wall time
  kStrptimeTimegm,   // strptime, then timegm less the offset that %z read
  kLocaltimeMktime,  // localtime_r of now, the phrase's shift, mktime
};

const char* work_name(Work work) {
  switch (work) {
    case Work::kGetdate:
      return "getdate";
    case Work::kModern:
      return "morva_parse";
    case Work::kHandTable:
      return "hand_table";
    case Work::kFloor:
      return "floor";
    case Work::kStrptimeMktime:
      return "strptime_mktime";
    case Work::kStrptimeTimegm:
      return "strptime_timegm";
    case Work::kLocaltimeMktime:
      return "localtime_mktime";
  }
  return "?";
}

Work peer_of(const TextSetInfo& info) {
  if (info.strptime_format == nullptr) return Work::kLocaltimeMktime;
  return info.local ? Work::kStrptimeMktime : Work::kStrptimeTimegm;
}

// The floor: what any parse that honours the zone pays per text, whatever it reads: the clock,
// the zone looked up again, the instant broken down in UTC and in local time.
int64_t floor_of(std::time_t instant) {
  benchmark::DoNotOptimize(std::time(nullptr));
  tzset();
  std::tm utc{};
  std::tm local{};
  gmtime_r(&instant, &utc);
  localtime_r(&instant, &local);
  return int64_t{utc.tm_sec} + local.tm_hour;
}

int64_t strptime_of(const char* text, const char* format, Work work) {
  std::tm tm{};
  tm.tm_isdst = -1;
  if (strptime(text, format, &tm) == nullptr) return -1;
  if (work == Work::kStrptimeMktime) return mktime(&tm);
  // glibc's %z leaves the offset in tm_gmtoff; timegm ignores it and then overwrites it.
  const long offset = tm.tm_gmtoff;
  return static_cast<int64_t>(timegm(&tm)) - offset;
}

int64_t phrase_by_hand(const Phrase& p, std::time_t now) {
  std::tm tm{};
  localtime_r(&now, &tm);
  tm.tm_mday += p.days;
  tm.tm_mon += p.months;
  if (p.weekday >= 0) tm.tm_mday += (p.weekday - tm.tm_wday + 7) % 7 + 7 * p.weeks;
  if (p.hour >= 0) {
    tm.tm_hour = p.hour;
    tm.tm_min = 0;
    tm.tm_sec = 0;
  }
  tm.tm_sec += p.seconds;
  tm.tm_isdst = -1;
  return mktime(&tm);
}

// The zone in place, as a table of its changes over the years of the sets, built once per zone
// before any timing (under the preparing lock).
const HandZone& hand_zone_of(const Zone& zone) {
  static HandZone tables[std::size(kZones)];
  static bool built[std::size(kZones)] = {};
  std::size_t k = 0;
  while (k + 1 < std::size(kZones) && std::strcmp(kZones[k].label, zone.label) != 0) ++k;
  if (!built[k]) {
    tables[k] = hand_zone_of_process();
    built[k] = true;
  }
  return tables[k];
}

template <Work W>
int64_t run_one(const TextSet& set, const char* format, std::size_t i,
                const HandZone* hand = nullptr) {
  if constexpr (W == Work::kGetdate) {
    return morva_getdate_at(set.text(i), set.now(i));
  } else if constexpr (W == Work::kModern) {
    morva_options o;
    morva_options_init(&o);
    o.has_now = 1;
    o.now_seconds = set.now(i);
    morva_result r;
    return morva_parse_n(set.text(i), std::strlen(set.text(i)), &o, &r) == 0 ? r.seconds : -1;
  } else if constexpr (W == Work::kHandTable) {
    return hand_local_log(set.text(i), std::strlen(set.text(i)), *hand);
  } else if constexpr (W == Work::kFloor) {
    return floor_of(set.instant(i));
  } else if constexpr (W == Work::kLocaltimeMktime) {
    return phrase_by_hand(kPhrases[set.phrase(i)], set.now(i));
  } else {
    return strptime_of(set.text(i), format, W);
  }
}

// Whether a phrase's answer is right where it can be known without the library's own rules:
// a shift by hours, minutes and seconds alone is that many seconds from now; a month shift may
// land on a day that the month lacks, which the library refuses; anything else must parse.
bool phrase_right(const Phrase& p, std::time_t now, int64_t got) {
  if (p.days == 0 && p.months == 0 && p.weekday < 0 && p.hour < 0) return got == now + p.seconds;
  return p.months != 0 || got != -1;
}

// Whether a wall time names the same wall time again in the zone in place (either instant of
// an hour that the autumn change repeats is right).
bool names_wall_time(int64_t got, const char* format, const char* text) {
  const auto t = static_cast<std::time_t>(got);
  std::tm tm{};
  char again[TextSet::kSlot];
  return got != -1 && localtime_r(&t, &tm) != nullptr &&
         std::strftime(again, sizeof again, format, &tm) != 0 && std::strcmp(again, text) == 0;
}

// Before timing, every 97th text (about two thousand of a set) must come out right, so that the
// library and its peer are seen to do the whole work on these very texts. The hand computation
// of phrases is the platform's share of the work only and is not compared.
std::string check(const TextSet& set, Work work, const HandZone& hand) {
  const TextSetInfo& info = text_set_info(set.kind());
  if (work == Work::kFloor || work == Work::kLocaltimeMktime) return {};
  for (std::size_t i = 0; i < set.size(); i += 97) {
    const int64_t got = work == Work::kGetdate  ? run_one<Work::kGetdate>(set, nullptr, i)
                        : work == Work::kModern ? run_one<Work::kModern>(set, nullptr, i)
                        : work == Work::kHandTable
                            ? run_one<Work::kHandTable>(set, nullptr, i, &hand)
                            : strptime_of(set.text(i), info.strptime_format, work);
    bool right;
    if (info.strptime_format == nullptr) {
      right = phrase_right(kPhrases[set.phrase(i)], set.now(i), got);
    } else if (info.local) {
      right = names_wall_time(got, info.strptime_format, set.text(i));
    } else {
      right = got == set.instant(i);
    }
    if (!right) {
      return std::string(work_name(work)) + " reads \"" + set.text(i) + "\" as " +
             std::to_string(got) + ", which it does not name";
    }
  }
  return {};
}

// Every thread of a benchmark comes here before its timed loop. The lock keeps the environment
// written by one thread at a time while no thread reads it: none has reached the loop yet, which
// the benchmark library starts on all threads together.
std::mutex preparing;

const TextSet& prepare(benchmark::State& state, const Zone& zone, TextSetKind kind, Work work,
                       const HandZone** hand) {
  const std::lock_guard<std::mutex> lock(preparing);
  apply_zone(zone);
  const TextSet& set = text_set(kind, zone);
  *hand = &hand_zone_of(zone);
  if (state.thread_index() == 0) {
    const std::string fault = check(set, work, **hand);
    if (!fault.empty()) state.SkipWithError(fault.c_str());
  }
  return set;
}

template <Work W>
void real_work(benchmark::State& state, Zone zone, TextSetKind kind) {
  const HandZone* hand = nullptr;
  const TextSet& set = prepare(state, zone, kind, W, &hand);
  const char* const format = text_set_info(kind).strptime_format;
  // Threads start at different places of the set, so that they parse different texts at once.
  std::size_t i = set.size() / static_cast<std::size_t>(state.threads()) *
                  static_cast<std::size_t>(state.thread_index());
  {
    AllocationScope scope(state);
    for (auto _ : state) {
      benchmark::DoNotOptimize(run_one<W>(set, format, i, hand));
      i = i + 1 == set.size() ? 0 : i + 1;
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void (*runner(Work work))(benchmark::State&, Zone, TextSetKind) {
  switch (work) {
    case Work::kGetdate:
      return real_work<Work::kGetdate>;
    case Work::kModern:
      return real_work<Work::kModern>;
    case Work::kHandTable:
      return real_work<Work::kHandTable>;
    case Work::kFloor:
      return real_work<Work::kFloor>;
    case Work::kStrptimeMktime:
      return real_work<Work::kStrptimeMktime>;
    case Work::kStrptimeTimegm:
      return real_work<Work::kStrptimeTimegm>;
    case Work::kLocaltimeMktime:
      return real_work<Work::kLocaltimeMktime>;
  }
  return nullptr;
}

// The sets that the thread-scaling benchmarks run on: local wall times, which need the zone,
// and the same with an offset, which need none.
constexpr TextSetKind kThreadedSets[] = {TextSetKind::kLogDistinct, TextSetKind::kLogOffset};

}  // namespace

void register_real_work_benchmarks() {
  for (const Zone& zone : kZones) {
    const std::string z = zone.label;
    for (const TextSetInfo& info : kTextSets) {
      for (const Work work : {Work::kGetdate, Work::kModern, Work::kFloor, peer_of(info)}) {
        const std::string name = z + "/" + info.name + "/" + work_name(work);
        benchmark::RegisterBenchmark(name.c_str(), runner(work), zone, info.kind);
      }
      // The limit of local wall times: the one shape read by hand, and the zone's table.
      if (info.local && zone.tz != nullptr) {
        const std::string name = z + "/" + info.name + "/" + work_name(Work::kHandTable);
        benchmark::RegisterBenchmark(name.c_str(), runner(Work::kHandTable), zone, info.kind);
      }
    }
  }
  for (const Zone& zone : kZones) {
    const std::string z = zone.label;
    for (const TextSetKind kind : kThreadedSets) {
      const TextSetInfo& info = text_set_info(kind);
      for (const Work work : {Work::kGetdate, Work::kModern, Work::kFloor, peer_of(info)}) {
        const std::string name = z + "/threads/" + info.name + "/" + work_name(work);
        benchmark::RegisterBenchmark(name.c_str(), runner(work), zone, kind)
            ->Threads(1)
            ->Threads(2)
            ->Threads(4)
            ->Threads(8)
            ->UseRealTime();
      }
    }
  }
}

}  // namespace morva::bench
