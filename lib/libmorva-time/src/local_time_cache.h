// SPDX-License-Identifier: MIT
// The local conversions that this thread made recently, handed out again instead of calling
// into the platform once more. A parse converts the same instant more than once ("now", the
// start of a shift and the instant that calendar_to_time just checked for daylight saving), and
// a program that parses many texts converts the same few instants ("now", today's midnight,
// today's 10:00) in call after call.
//
// The platform's conversion depends only on the instant and on the zone that the platform has
// loaded, and the platform loads a zone only when TZ differs from the value that it saw last.
// So while TZ keeps the same text, the loaded zone is the same and so is every answer. Entries
// are kept across exported calls only as long as TZ holds the same text and the clock is in the
// same second; the second bounds how long an answer can outlive a zone file replaced on disk
// while some other code switched TZ away and back. With TZ unset the platform re-checks the
// system's zone file at every lookup and may load another zone without any sign visible here,
// so then entries serve only the exported call that made them; the same holds for a TZ text too
// long to keep a copy of.
//
// The cache answers only while a LocalTimeScope is open; outside one every conversion goes to
// the platform.
#ifndef MORVA_TIME_LOCAL_TIME_CACHE_H
#define MORVA_TIME_LOCAL_TIME_CACHE_H

#include <cstddef>
#include <cstdint>
#include <ctime>

namespace morva::detail {

struct LocalTimeCache {
  // Two ways per set, so that two instants of one set do not push each other out in turn.
  static constexpr std::size_t kSets = 64;
  static constexpr std::size_t kWays = 2;
  static constexpr std::size_t kZoneTextCapacity = 256;
  struct Entry {
    uint64_t generation;  // the generation that made it; any other one finds it empty
    int64_t instant;
    std::tm local;
  };
  uint64_t generation;  // 0 at load, and never current once a scope has opened
  bool active;          // a scope is open
  bool checked;         // the open scope has decided whether the older entries hold
  bool zone_loaded;     // the open scope has had the platform look the zone up (tzset)
  bool kept;            // this generation may serve later exported calls
  int64_t second;       // the clock second in which this generation began
  char zone_text[kZoneTextCapacity];  // TZ and its NUL when this generation began, when kept
  uint64_t platform_conversions;      // calls into the platform through the cache, for tests
  Entry entries[kSets][kWays];
  uint8_t last_way[kSets];  // the way that answered or was filled last in each set
};

// constinit: zero-initialised storage, no initialisation wrapper per access.
extern constinit thread_local LocalTimeCache local_time_cache;

// Opened by each entry point for the length of one exported call. The first conversion within
// the outermost scope decides whether the entries of the previous calls still hold, so that a
// call that converts nothing does not look at the zone setting at all; a nested scope changes
// nothing.
class LocalTimeScope {
 public:
  LocalTimeScope() : LocalTimeScope(local_time_cache) {}
  explicit LocalTimeScope(LocalTimeCache& cache) : cache_(cache), outer_active_(cache.active) {
    if (!outer_active_) {
      cache_.active = true;
      cache_.checked = false;
      cache_.zone_loaded = false;
    }
  }
  ~LocalTimeScope() {
    if (!outer_active_) cache_.active = false;
  }
  LocalTimeScope(const LocalTimeScope&) = delete;
  LocalTimeScope& operator=(const LocalTimeScope&) = delete;

 private:
  LocalTimeCache& cache_;
  bool outer_active_;
};

// The set that holds an instant; instants that differ by whole hours or days spread over all.
inline std::size_t cache_set(int64_t t) {
  return static_cast<std::size_t>((static_cast<uint64_t>(t) * 0x9E3779B97F4A7C15u) >> 58) %
         LocalTimeCache::kSets;
}

// Copies the entry for t into *out; false when the scope holds none (yet).
inline bool cached_local_tm(LocalTimeCache& c, int64_t t, std::tm* out) {
  if (!c.active || !c.checked) return false;
  const std::size_t set = cache_set(t);
  const LocalTimeCache::Entry* const ways = c.entries[set];
  for (std::size_t way = 0; way < LocalTimeCache::kWays; ++way) {
    if (ways[way].generation == c.generation && ways[way].instant == t) {
      *out = ways[way].local;
      c.last_way[set] = static_cast<uint8_t>(way);
      return true;
    }
  }
  return false;
}

// What local_tm does when the cache has no entry for t: decides, once per scope, whether the
// older entries hold, then converts with the platform and keeps the result.
bool local_tm_uncached(LocalTimeCache& cache, int64_t t, std::tm* out);

// local_tm through the given cache (this thread's local_time_cache). Inline, since nearly
// every conversion is answered by the cache.
inline bool local_tm(LocalTimeCache& cache, int64_t t, std::tm* out) {
  return cached_local_tm(cache, t, out) || local_tm_uncached(cache, t, out);
}

}  // namespace morva::detail

#endif  // MORVA_TIME_LOCAL_TIME_CACHE_H
