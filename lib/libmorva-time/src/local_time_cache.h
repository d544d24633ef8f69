// The last few local conversions of one exported call. A parse converts the same instant more
// than once (the start of a shift and the instant that calendar_to_time just checked for
// daylight saving, "now" and the start of a relative item); each repeat is a copy instead of a
// call into the platform. The cache lives only while a LocalTimeScope is open, and a scope opens
// with an empty cache: every exported call looks the zone up afresh, so a change of TZ between
// calls is always seen, and a conversion outside any parse never meets a stale entry.
#ifndef MORVA_TIME_LOCAL_TIME_CACHE_H
#define MORVA_TIME_LOCAL_TIME_CACHE_H

#include <cstddef>
#include <cstdint>
#include <ctime>

namespace morva::detail {

struct LocalTimeCache {
  static constexpr std::size_t kEntries = 4;
  bool active;
  std::size_t used;  // entries filled, up to kEntries
  std::size_t next;  // the entry that the next conversion replaces once all are used
  int64_t instant[kEntries];
  std::tm local[kEntries];
};

inline thread_local LocalTimeCache local_time_cache{};

// Opened by each entry point for the length of one parse; a nested scope keeps the outer one's
// entries, since no zone lookup can come between them. The entry point passes the cache that it
// reached once for the whole parse.
class LocalTimeScope {
 public:
  // kDeferred opens the scope with the cache off, for a caller that turns it on with
  // start_caching only once it knows that an instant may be converted again: most parses
  // convert each instant once, and the bookkeeping would be all their cache costs.
  enum class Start { kCaching, kDeferred };

  LocalTimeScope() : LocalTimeScope(local_time_cache) {}
  explicit LocalTimeScope(LocalTimeCache& cache, Start start = Start::kCaching)
      : cache_(cache), outer_active_(cache_.active) {
    if (!outer_active_) {
      cache_.used = 0;
      cache_.next = 0;
      cache_.active = start == Start::kCaching;
    }
  }
  ~LocalTimeScope() {
    if (!outer_active_) cache_.active = false;
  }
  LocalTimeScope(const LocalTimeScope&) = delete;
  LocalTimeScope& operator=(const LocalTimeScope&) = delete;

  // Turns a deferred cache on, keeping the conversion of t that was made before it was.
  void start_caching(int64_t t, const std::tm& local);

 private:
  LocalTimeCache& cache_;
  bool outer_active_;
};

// Copies a cached conversion of t into *out; false when there is none.
inline bool cached_local_tm(const LocalTimeCache& c, int64_t t, std::tm* out) {
  if (!c.active) return false;
  for (std::size_t i = 0; i < c.used; ++i) {
    if (c.instant[i] == t) {
      *out = c.local[i];
      return true;
    }
  }
  return false;
}

// Keeps a successful conversion for the rest of the scope.
inline void remember_local_tm(LocalTimeCache& c, int64_t t, const std::tm& local) {
  if (!c.active) return;
  const std::size_t slot = c.used < LocalTimeCache::kEntries ? c.used++ : c.next;
  if (c.used == LocalTimeCache::kEntries) c.next = (slot + 1) % LocalTimeCache::kEntries;
  c.instant[slot] = t;
  c.local[slot] = local;
}

inline void LocalTimeScope::start_caching(int64_t t, const std::tm& local) {
  if (cache_.active) return;
  cache_.active = true;
  remember_local_tm(cache_, t, local);
}

// local_tm through the given cache (this thread's local_time_cache).
bool local_tm(LocalTimeCache& cache, int64_t t, std::tm* out);

}  // namespace morva::detail

#endif  // MORVA_TIME_LOCAL_TIME_CACHE_H
