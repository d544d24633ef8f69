// The per-thread cache of local conversions: when its entries still hold, and the lookup that
// every local conversion of a parse goes through.
#include "local_time_cache.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "parse_state.h"

namespace morva::detail {

constinit thread_local LocalTimeCache local_time_cache{};

namespace {

// Whether the previous calls' entries still answer for this one: the same TZ text, kept in
// full, and the same clock second. Otherwise a new generation begins and every entry is empty.
void begin_call(LocalTimeCache& c) {
  const char* const tz = std::getenv("TZ");
  const int64_t second = static_cast<int64_t>(std::time(nullptr));
  std::size_t length = 0;
  if (tz != nullptr) {
    length = strnlen(tz, LocalTimeCache::kZoneTextCapacity);
    if (c.kept && length == c.zone_text_length && second == c.second &&
        std::memcmp(tz, c.zone_text, length) == 0)
      return;
  }
  ++c.generation;
  c.second = second;
  c.kept = tz != nullptr && length < LocalTimeCache::kZoneTextCapacity;
  if (c.kept) {
    std::memcpy(c.zone_text, tz, length);
    c.zone_text_length = length;
  }
}

// Spreads instants that differ by whole hours or days over the sets.
std::size_t set_of(int64_t t) {
  return static_cast<std::size_t>((static_cast<uint64_t>(t) * 0x9E3779B97F4A7C15u) >> 58) %
         LocalTimeCache::kSets;
}

}  // namespace

bool local_tm(LocalTimeCache& c, int64_t t, std::tm* out) {
  const std::time_t tt = static_cast<std::time_t>(t);
  if (!c.active) return localtime_r(&tt, out) != nullptr;
  if (!c.checked) {
    begin_call(c);
    c.checked = true;
  }
  const std::size_t set = set_of(t);
  LocalTimeCache::Entry* const ways = c.entries[set];
  for (std::size_t way = 0; way < LocalTimeCache::kWays; ++way) {
    if (ways[way].generation == c.generation && ways[way].instant == t) {
      *out = ways[way].local;
      c.last_way[set] = static_cast<uint8_t>(way);
      return true;
    }
  }
  // The platform looks the zone up again (tzset) once per exported call, before the first
  // conversion that it makes, so that it converts in the zone that TZ names now even when some
  // other code changed TZ without a lookup.
  if (!c.zone_loaded) {
    tzset();
    c.zone_loaded = true;
  }
  ++c.platform_conversions;
  if (localtime_r(&tt, out) == nullptr) return false;
  // The way not used last gives room.
  const std::size_t way = (c.last_way[set] + 1u) % LocalTimeCache::kWays;
  ways[way] = {c.generation, t, *out};
  c.last_way[set] = static_cast<uint8_t>(way);
  return true;
}

}  // namespace morva::detail
