// SPDX-License-Identifier: MIT
// The modern reading on the timestamps that programs exchange: RFC 3339 texts of distinct
// instants (with Z, with offsets, with nanoseconds), read by morva_parse in a named zone, beside
// strptime + timegm on the same texts and beside the floor, under every zone setting of the
// process, and on 1 to 8 threads.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "alloc_scope.h"
#include "hand_parsers.h"
#include "morva-time.h"
#include "registry.h"
#include "zones.h"

namespace morva::bench {
namespace {

enum class ModernSet : uint8_t {
  kZulu,    // 2024-03-10T14:22:01Z
  kOffset,  // 2024-03-10T14:22:01+05:30
  kNanos,   // 2024-03-10T14:22:01.123456789-08:00
};

struct ModernSetInfo {
  ModernSet set;
  const char* name;
  const char* strptime_format;  // null: strptime reads no fractions of a second
};

constexpr ModernSetInfo kModernSets[] = {
    {ModernSet::kZulu, "rfc3339_z", "%Y-%m-%dT%H:%M:%SZ"},
    {ModernSet::kOffset, "rfc3339_offset", "%Y-%m-%dT%H:%M:%S%z"},
    {ModernSet::kNanos, "rfc3339_nanos", nullptr},
};

constexpr int kOffsetsMinutes[] = {0, 60, -300, 330, 345, -480, 540, -210, 120, 780};

// Seeded instants over 2019..2026, each written in one of the offsets.
struct Texts {
  static constexpr std::size_t kSize = 200000;
  static constexpr std::size_t kSlot = 64;
  std::vector<char> bytes = std::vector<char>(kSize * kSlot);
  std::vector<int64_t> instants = std::vector<int64_t>(kSize);
  const char* text(std::size_t i) const { return &bytes[i * kSlot]; }
};

Texts make_texts(ModernSet set) {
  Texts t;
  uint64_t state = 20240310;
  for (std::size_t i = 0; i < Texts::kSize; ++i) {
    // splitmix64, the same sequence everywhere.
    uint64_t z = (state += 0x9e3779b97f4a7c15);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    z ^= z >> 31;
    const int64_t instant = 1546300800 + static_cast<int64_t>(z % 252460800);
    const int offset = set == ModernSet::kZulu ? 0 : kOffsetsMinutes[(z >> 40) % 10];
    const auto wall = static_cast<std::time_t>(instant + offset * 60);
    std::tm tm{};
    gmtime_r(&wall, &tm);
    char* out = &t.bytes[i * Texts::kSlot];
    const int a = offset < 0 ? -offset : offset;
    const char sign = offset < 0 ? '-' : '+';
    if (set == ModernSet::kZulu) {
      std::strftime(out, Texts::kSlot, "%Y-%m-%dT%H:%M:%SZ", &tm);
    } else {
      char clock[24];
      std::strftime(clock, sizeof clock, "%Y-%m-%dT%H:%M:%S", &tm);
      if (set == ModernSet::kOffset)
        std::snprintf(out, Texts::kSlot, "%s%c%02d:%02d", clock, sign, a / 60, a % 60);
      else
        std::snprintf(out, Texts::kSlot, "%s.%09d%c%02d:%02d", clock,
                      static_cast<int>((z >> 8) % 1000000000), sign, a / 60, a % 60);
    }
    t.instants[i] = instant;
  }
  return t;
}

const Texts& texts_of(ModernSet set) {
  static const Texts zulu = make_texts(ModernSet::kZulu);
  static const Texts offset = make_texts(ModernSet::kOffset);
  static const Texts nanos = make_texts(ModernSet::kNanos);
  return set == ModernSet::kZulu ? zulu : set == ModernSet::kOffset ? offset : nanos;
}

enum class ModernWork : uint8_t { kModern, kGetdate, kHand, kFloor, kStrptimeTimegm };

const char* work_name(ModernWork w) {
  switch (w) {
    case ModernWork::kModern:
      return "morva_parse";
    case ModernWork::kGetdate:
      return "getdate";
    case ModernWork::kHand:
      return "hand_parser";
    case ModernWork::kFloor:
      return "floor";
    case ModernWork::kStrptimeTimegm:
      return "strptime_timegm";
  }
  return "?";
}

// What each set is measured with besides the modern reading and the floor: the compatible
// reading where it reads the texts (it takes a final Z for a military zone), the hand-written
// parser of the Z form, strptime where it reads the texts.
bool measured(ModernWork w, const ModernSetInfo& info) {
  switch (w) {
    case ModernWork::kGetdate:
      return info.set != ModernSet::kZulu;
    case ModernWork::kHand:
      return info.set == ModernSet::kZulu;
    case ModernWork::kStrptimeTimegm:
      return info.strptime_format != nullptr;
    default:
      return true;
  }
}

constexpr int64_t kReaderNow = 1798761600;  // 2027-01-01: a reader of old logs

int64_t strptime_timegm(const char* text, const char* format) {
  std::tm tm{};
  if (strptime(text, format, &tm) == nullptr) return -1;
  // glibc's %z leaves the offset in tm_gmtoff; timegm ignores it and then overwrites it.
  const long offset = tm.tm_gmtoff;
  return static_cast<int64_t>(timegm(&tm)) - offset;
}

// The same floor as the other benchmarks: the clock, the zone looked up again, the instant
// broken down in UTC and in local time.
int64_t floor_of(int64_t instant) {
  benchmark::DoNotOptimize(std::time(nullptr));
  tzset();
  const auto t = static_cast<std::time_t>(instant);
  std::tm utc{};
  std::tm local{};
  gmtime_r(&t, &utc);
  localtime_r(&t, &local);
  return int64_t{utc.tm_sec} + local.tm_hour;
}

morva_options options_in(const morva_zone* zone) {
  morva_options o;
  morva_options_init(&o);
  o.zone = zone;
  o.has_now = 1;
  o.now_seconds = kReaderNow;
  return o;
}

std::mutex preparing;

template <ModernWork W>
void modern_work(benchmark::State& state, Zone zone, ModernSetInfo info) {
  const Texts* texts = nullptr;
  const morva_zone* reading_zone = nullptr;
  {
    const std::lock_guard<std::mutex> lock(preparing);
    apply_zone(zone);
    texts = &texts_of(info.set);
    reading_zone = morva_zone_get("America/New_York");
    if (state.thread_index() == 0) {
      // Every 97th text must come out right, so that the work timed is the whole work.
      const morva_options o = options_in(reading_zone);
      for (std::size_t i = 0; i < Texts::kSize; i += 97) {
        morva_result r;
        int64_t got = -1;
        if (W == ModernWork::kModern)
          got = morva_parse(texts->text(i), &o, &r) == 0 ? r.seconds : -1;
        if (W == ModernWork::kGetdate) got = morva_getdate_at(texts->text(i), kReaderNow);
        if (W == ModernWork::kHand) got = hand_rfc3339_z(texts->text(i), 20);
        if (W == ModernWork::kStrptimeTimegm)
          got = strptime_timegm(texts->text(i), info.strptime_format);
        if (W != ModernWork::kFloor && got != texts->instants[i]) {
          state.SkipWithError((std::string(work_name(W)) + " misreads " + texts->text(i)).c_str());
          break;
        }
      }
    }
  }
  const morva_options o = options_in(reading_zone);
  std::size_t i = Texts::kSize / static_cast<std::size_t>(state.threads()) *
                  static_cast<std::size_t>(state.thread_index());
  {
    AllocationScope scope(state);
    for (auto _ : state) {
      if constexpr (W == ModernWork::kModern) {
        morva_result r;
        benchmark::DoNotOptimize(morva_parse(texts->text(i), &o, &r));
        benchmark::DoNotOptimize(r.seconds);
      } else if constexpr (W == ModernWork::kGetdate) {
        benchmark::DoNotOptimize(morva_getdate_at(texts->text(i), kReaderNow));
      } else if constexpr (W == ModernWork::kHand) {
        benchmark::DoNotOptimize(hand_rfc3339_z(texts->text(i), std::strlen(texts->text(i))));
      } else if constexpr (W == ModernWork::kFloor) {
        benchmark::DoNotOptimize(floor_of(texts->instants[i]));
      } else {
        benchmark::DoNotOptimize(strptime_timegm(texts->text(i), info.strptime_format));
      }
      i = i + 1 == Texts::kSize ? 0 : i + 1;
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void (*modern_runner(ModernWork w))(benchmark::State&, Zone, ModernSetInfo) {
  switch (w) {
    case ModernWork::kModern:
      return modern_work<ModernWork::kModern>;
    case ModernWork::kGetdate:
      return modern_work<ModernWork::kGetdate>;
    case ModernWork::kHand:
      return modern_work<ModernWork::kHand>;
    case ModernWork::kFloor:
      return modern_work<ModernWork::kFloor>;
    case ModernWork::kStrptimeTimegm:
      return modern_work<ModernWork::kStrptimeTimegm>;
  }
  return nullptr;
}

}  // namespace

void register_modern_benchmarks() {
  for (const Zone& zone : kZones) {
    for (const ModernSetInfo& info : kModernSets) {
      for (const ModernWork w : {ModernWork::kModern, ModernWork::kGetdate, ModernWork::kHand,
                                 ModernWork::kFloor, ModernWork::kStrptimeTimegm}) {
        if (!measured(w, info)) continue;
        const std::string name = std::string(zone.label) + "/" + info.name + "/" + work_name(w);
        benchmark::RegisterBenchmark(name.c_str(), modern_runner(w), zone, info);
      }
    }
  }
  const ModernSetInfo& threaded = kModernSets[1];
  for (const Zone& zone : kZones) {
    for (const ModernWork w :
         {ModernWork::kModern, ModernWork::kFloor, ModernWork::kStrptimeTimegm}) {
      const std::string name =
          std::string(zone.label) + "/threads/" + threaded.name + "/" + work_name(w);
      benchmark::RegisterBenchmark(name.c_str(), modern_runner(w), zone, threaded)
          ->Threads(1)
          ->Threads(2)
          ->Threads(4)
          ->Threads(8)
          ->UseRealTime();
    }
  }
}

}  // namespace morva::bench
