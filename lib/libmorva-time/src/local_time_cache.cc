// SPDX-License-Identifier: MIT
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
  if (tz != nullptr && c.kept && second == c.second) {
    // The kept text ends in its NUL, so the walk stops at the first difference or at the end
    // of both, within the copy.
    for (std::size_t i = 0; tz[i] == c.zone_text[i]; ++i)
      if (tz[i] == '\0') return;
  }
  ++c.generation;
  c.second = second;
  const std::size_t length = tz != nullptr ? strnlen(tz, LocalTimeCache::kZoneTextCapacity) : 0;
  c.kept = tz != nullptr && length < LocalTimeCache::kZoneTextCapacity;
  if (c.kept) std::memcpy(c.zone_text, tz, length + 1);
}

}  // namespace

bool local_tm_uncached(LocalTimeCache& c, int64_t t, std::tm* out) {
  const std::time_t tt = static_cast<std::time_t>(t);
  if (!c.active) return localtime_r(&tt, out) != nullptr;
  if (!c.checked) {
    begin_call(c);
    c.checked = true;
    if (cached_local_tm(c, t, out)) return true;
  }
  const std::size_t set = cache_set(t);
  LocalTimeCache::Entry* const ways = c.entries[set];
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
