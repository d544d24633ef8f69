// SPDX-License-Identifier: MIT
// The local zone: the zones loaded for TZ values, shared by the threads that name them and
// counted by their holders; each thread's two held zones and its checks of the system zone
// file with TZ unset; the keeping of a zone when a file cannot be read; and the release at
// thread exit.
#include "zone/local_zone.h"

#include <sys/stat.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <new>

#include <unistd.h>

#include "zone/tz_resolution.h"
#include "zone/zone.h"

namespace morva::detail {

namespace {

struct FileIdentity {
  bool present;
  uint64_t device, inode;
  int64_t size, mtime_sec, mtime_nsec, ctime_sec, ctime_nsec;
  bool operator==(const FileIdentity&) const = default;
};

// One loaded zone and what it was loaded for. Every field is written before the zone is
// published and only read afterwards, but `refs` and `next`, which only the cache's mutex
// guards. The TZ text and then TZDIR's follow the struct in the same block, each with its NUL.
struct SharedZone {
  ZonePtr zone;  // null: use the platform
  uint64_t refs;
  SharedZone* next;
  bool tz_set;
  bool tzdir_set;
  // Made from a file that could not be used: glibc's zone for a name without a file, which a
  // thread holds only until the file reads whole, and which no other thread takes.
  bool stand_in;
  std::size_t tz_length;
  std::size_t tzdir_length;
  const char* system_zone_file;
  const char* zone_directory;
  FileIdentity link, target;  // of the system zone file, when TZ is unset, before it was read
  char* text() { return reinterpret_cast<char*>(this + 1); }
  const char* text() const { return reinterpret_cast<const char*>(this + 1); }
  const char* tzdir() const { return text() + tz_length + 1; }
};

// The zones held by any thread, and the last one loaded, which the process keeps so that a
// thread that comes later and meets a file it cannot read has the zone the process had.
struct Cache {
  std::mutex mutex;
  SharedZone* head;
  SharedZone* latest;
  uint64_t builds;
  uint64_t held;
};
// constinit and trivially destructible: threads that outlive the static destructors may still
// release their zones.
constinit Cache local_zone_cache{};

// A thread's zones: the one it uses and the one before, each counted in refs.
struct Held {
  SharedZone* current;
  SharedZone* previous;
  int64_t checked_second;
  bool retry;  // the file could not be read: try again at the next clock second
};
// constinit: the common path reads plain thread-local data, with no initialisation wrapper.
constinit thread_local Held held{};
constinit thread_local uint64_t loads = 0;
constinit thread_local uint64_t file_checks = 0;

// Where TZ stood in the environment at this thread's last walk of it, and the zone that its
// text took. While the environment's array and the entry at that place (or, with TZ absent,
// its length and last entry) are the same, TZ is where it was: setenv and unsetenv replace,
// add or move entries, and every one of those changes an array, an entry pointer or the length
// that this compares. A string of putenv changed in place is caught by comparing its text
// again at every call.
struct Place {
  char** env;
  std::size_t index;  // of the entry "TZ=...", or the number of entries when TZ is absent
  const char* entry;  // that entry, or the last entry when TZ is absent
  bool found;
  // The zone the thread holds for the entry's text, when the next call with the same text may
  // return it at once: TZ set, the zone read whole (no file waiting to be tried again), with
  // the default places. Null otherwise; every change of the thread's zones clears it first.
  const SharedZone* zone;
};
constinit thread_local Place place{};

// Before the thread's zones change, so that no call returns a zone that is let go; a signal
// handler that interrupts the change then takes the full path.
void forget_place_zone() {
  place.zone = nullptr;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

void destroy(SharedZone* z) {
  z->~SharedZone();
  std::free(z);
}

// Under the mutex.
void release_locked(SharedZone* z) {
  if (z == nullptr || --z->refs > 0) return;
  for (SharedZone** p = &local_zone_cache.head; *p != nullptr; p = &(*p)->next) {
    if (*p == z) {
      *p = z->next;
      break;
    }
  }
  --local_zone_cache.held;
  destroy(z);
}

// Lets the thread's zones go when the thread exits. It is touched only when a zone is taken,
// which registers its destructor; the common path never reaches it.
struct Releaser {
  bool armed = false;
  Releaser() = default;
  Releaser(const Releaser&) = delete;
  Releaser& operator=(const Releaser&) = delete;
  Releaser(Releaser&&) = delete;
  Releaser& operator=(Releaser&&) = delete;
  ~Releaser() {
    forget_place_zone();
    const std::lock_guard<std::mutex> guard(local_zone_cache.mutex);
    release_locked(held.current);
    release_locked(held.previous);
    held = {};
  }
};
thread_local Releaser releaser;

FileIdentity identity_of(const struct stat& st) {
  return {true,
          static_cast<uint64_t>(st.st_dev),
          static_cast<uint64_t>(st.st_ino),
          static_cast<int64_t>(st.st_size),
          static_cast<int64_t>(st.st_mtim.tv_sec),
          static_cast<int64_t>(st.st_mtim.tv_nsec),
          static_cast<int64_t>(st.st_ctim.tv_sec),
          static_cast<int64_t>(st.st_ctim.tv_nsec)};
}

void identify(const char* path, FileIdentity* link, FileIdentity* target) {
  ++file_checks;
  struct stat st {};
  *link = ::lstat(path, &st) == 0 ? identity_of(st) : FileIdentity{};
  *target = ::stat(path, &st) == 0 ? identity_of(st) : FileIdentity{};
}

bool same_text(const SharedZone& z, const char* tz) {
  if (!z.tz_set) return tz == nullptr;
  return tz != nullptr && std::strncmp(tz, z.text(), z.tz_length) == 0 && tz[z.tz_length] == '\0';
}

// What a load asks for: the TZ text, TZDIR, the places, and with TZ unset the file's identity.
struct Wanted {
  const char* tz;
  const char* tzdir;
  const LocalZoneOptions& options;
  FileIdentity link, target;
};

// The same TZ text, TZDIR and places: the zone loaded for the same value of TZ.
bool same_value(const SharedZone& z, const Wanted& w) {
  if (z.system_zone_file != w.options.system_zone_file ||
      z.zone_directory != w.options.zone_directory || !same_text(z, w.tz))
    return false;
  if (!z.tz_set) return true;  // the system zone file's path does not depend on TZDIR
  if (!z.tzdir_set) return w.tzdir == nullptr;
  return w.tzdir != nullptr && std::strcmp(z.tzdir(), w.tzdir) == 0;
}

// Under the mutex: a zone loaded whole for this value (and, with TZ unset, this very file).
SharedZone* find_loaded(const Wanted& w) {
  for (SharedZone* z = local_zone_cache.head; z != nullptr; z = z->next) {
    if (z->stand_in || !same_value(*z, w)) continue;
    if (!z->tz_set && !(z->link == w.link && z->target == w.target)) continue;
    return z;
  }
  return nullptr;
}

// Under the mutex: a zone to keep for this value when its file cannot be read: the thread's
// own, else the process's last loaded.
SharedZone* find_kept(const Wanted& w) {
  if (held.current != nullptr && same_value(*held.current, w)) return held.current;
  for (SharedZone* z = local_zone_cache.head; z != nullptr; z = z->next)
    if (same_value(*z, w)) return z;
  return nullptr;
}

// Reads the zone; with nothing to keep instead, a file that may be in the middle of a rewrite
// is read again a few times, 1, 2 and 4 ms apart.
TzZone read_zone(const Wanted& w, bool can_keep) {
  TzEnvironment env;
  env.tz = w.tz;
  env.tzdir = w.tzdir;
  env.system_zone_file = w.options.system_zone_file;
  env.zone_directory = w.options.zone_directory;
  env.secure = tz_process_is_secure();
  TzZone r = tz_load(env);
  for (long pause = 1000000;
       !can_keep && r.refused && tz_refusal_may_pass(r.file_error) && pause <= 4000000;
       pause *= 2) {
    const timespec wait{0, pause};
    ::nanosleep(&wait, nullptr);
    r = tz_load(env);
  }
  return r;
}

// Under the mutex: publishes a zone read now; null when memory ran out.
SharedZone* publish(const Wanted& w, TzZone& r) {
  const std::size_t tz_length = w.tz != nullptr ? std::strlen(w.tz) : 0;
  const std::size_t tzdir_length = w.tzdir != nullptr ? std::strlen(w.tzdir) : 0;
  void* const memory = std::malloc(sizeof(SharedZone) + tz_length + tzdir_length + 2);
  if (memory == nullptr) return nullptr;
  auto* const z = new (memory) SharedZone{};
  z->zone = std::move(r.zone);
  z->tz_set = w.tz != nullptr;
  z->tzdir_set = w.tzdir != nullptr;
  z->stand_in = r.refused;
  z->tz_length = tz_length;
  z->tzdir_length = tzdir_length;
  if (w.tz != nullptr) std::memcpy(z->text(), w.tz, tz_length);
  z->text()[tz_length] = '\0';
  if (w.tzdir != nullptr) std::memcpy(z->text() + tz_length + 1, w.tzdir, tzdir_length);
  z->text()[tz_length + 1 + tzdir_length] = '\0';
  z->system_zone_file = w.options.system_zone_file;
  z->zone_directory = w.options.zone_directory;
  z->link = w.link;
  z->target = w.target;
  z->refs = 2;  // the thread's and the cache's as the latest
  z->next = local_zone_cache.head;
  local_zone_cache.head = z;
  ++local_zone_cache.held;
  ++local_zone_cache.builds;
  SharedZone* const before = local_zone_cache.latest;
  local_zone_cache.latest = z;
  release_locked(before);
  return z;
}

// The thread takes z (whose reference it already has): the zone in use becomes the one
// before, and the one before that is let go. A signal handler that interrupts this sees
// either zone whole, and both stay held.
void install(SharedZone* z, int64_t now_second, bool retry) {
  forget_place_zone();
  SharedZone* const dropped = held.previous;
  held.previous = held.current;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  held.current = z;
  held.checked_second = now_second;
  held.retry = retry;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const std::lock_guard<std::mutex> guard(local_zone_cache.mutex);
  release_locked(dropped);
}

const Zone* load(const char* tz, int64_t now_second, const LocalZoneOptions& options) {
  releaser.armed = true;
  ++loads;
  Wanted w{tz, std::getenv("TZDIR"), options, {}, {}};
  // The file is identified before it is read, so that a change while it is read shows at
  // the next check.
  if (tz == nullptr) identify(options.system_zone_file, &w.link, &w.target);
  SharedZone* chosen = nullptr;
  bool can_keep = false;
  {
    const std::lock_guard<std::mutex> guard(local_zone_cache.mutex);
    chosen = find_loaded(w);
    if (chosen != nullptr) {
      ++chosen->refs;
    } else {
      can_keep = find_kept(w) != nullptr;
    }
  }
  bool retry = false;
  if (chosen == nullptr) {
    // Read outside the lock: a slow file holds up no other thread.
    TzZone r = read_zone(w, can_keep);
    const std::lock_guard<std::mutex> guard(local_zone_cache.mutex);
    if (r.refused) {
      chosen = find_kept(w);
      retry = true;
    } else {
      // Another thread may have loaded the same meanwhile; its copy is the one shared.
      chosen = find_loaded(w);
    }
    if (chosen != nullptr) {
      ++chosen->refs;
    } else {
      chosen = publish(w, r);
    }
    if (chosen == nullptr) {
      // Out of memory for the record: the zone read is lost, and a file refused goes no
      // nearer the platform than UTC.
      return r.refused ? &zone_utc() : nullptr;
    }
  }
  install(chosen, now_second, retry);
  return chosen->zone.get();
}

}  // namespace

const Zone* local_zone_for(const char* tz, int64_t now_second, const LocalZoneOptions& options) {
  const SharedZone* const z = held.current;
  if (z == nullptr || z->system_zone_file != options.system_zone_file ||
      z->zone_directory != options.zone_directory || !same_text(*z, tz))
    return load(tz, now_second, options);
  if ((tz == nullptr || held.retry) && now_second != held.checked_second) {
    if (held.retry) return load(tz, now_second, options);
    FileIdentity link{};
    FileIdentity target{};
    identify(options.system_zone_file, &link, &target);
    if (!(link == z->link) || !(target == z->target)) return load(tz, now_second, options);
    held.checked_second = now_second;
  }
  return z->zone.get();
}

namespace {

// Whether the NUL-terminated text at `text` is the `length` bytes of `want`, which hold no NUL
// and end with one. Nothing past the first byte that differs is read, so a shorter text is
// never read beyond its NUL: a short name byte by byte, a longer one by the C library, whose
// comparison reads ahead only within the page it reads.
bool text_is(const char* text, const char* want, std::size_t length) {
  if (length >= 8) return std::strncmp(text, want, length + 1) == 0;
  for (std::size_t i = 0; i < length; ++i)
    if (text[i] != want[i]) return false;
  return text[length] == '\0';
}

}  // namespace

const char* tz_value() {
  char** const env = environ;
  if (env != nullptr && env == place.env) {
    if (place.found) {
      const char* e = env[place.index];
      if (e == place.entry && e[0] == 'T' && e[1] == 'Z' && e[2] == '=') return e + 3;
    } else if (place.index == 0
                   ? env[0] == nullptr
                   : env[place.index] == nullptr && env[place.index - 1] == place.entry) {
      return nullptr;
    }
  }
  forget_place_zone();
  place = {env, 0, nullptr, false, nullptr};
  if (env == nullptr) return nullptr;
  std::size_t i = 0;
  for (; env[i] != nullptr; ++i) {
    const char* e = env[i];
    if (e[0] == 'T' && e[1] == 'Z' && e[2] == '=') {
      place = {env, i, e, true, nullptr};
      return e + 3;
    }
  }
  place = {env, i, i > 0 ? env[i - 1] : nullptr, false, nullptr};
  return nullptr;
}

const Zone* local_zone(int64_t now_second) {
  static constexpr LocalZoneOptions kDefaults{};
  return local_zone_for(tz_value(), now_second, kDefaults);
}

namespace {

// local_zone's full path: TZ found in the environment, its zone taken or checked, and the
// place and zone remembered for the next call.
[[gnu::noinline]] const Zone* local_zone_walk() {
  static constexpr LocalZoneOptions kDefaults{};
  const char* const tz = tz_value();
  const bool clock = tz == nullptr || held.retry;
  const Zone* const zone =
      local_zone_for(tz, clock ? static_cast<int64_t>(std::time(nullptr)) : 0, kDefaults);
  const SharedZone* const z = held.current;
  if (tz != nullptr && !held.retry && z != nullptr && z->zone.get() == zone &&
      z->system_zone_file == kDefaults.system_zone_file &&
      z->zone_directory == kDefaults.zone_directory && same_text(*z, tz)) {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    place.zone = z;
  }
  return zone;
}

}  // namespace

const Zone* local_zone() {
  // The common call: the same environment, the same entry, and its text still the zone's. The
  // text is compared in full, as a putenv string may have been rewritten in place.
  const SharedZone* const z = place.zone;
  char** const env = environ;
  if (z != nullptr && env == place.env && env[place.index] == place.entry &&
      text_is(place.entry + 3, z->text(), z->tz_length)) [[likely]]
    return z->zone.get();
  return local_zone_walk();
}

LocalZoneCounters local_zone_counters() {
  return {loads, file_checks, held.current != nullptr, held.retry};
}

LocalZoneTotals local_zone_totals() {
  const std::lock_guard<std::mutex> guard(local_zone_cache.mutex);
  return {local_zone_cache.builds, local_zone_cache.held};
}

}  // namespace morva::detail
