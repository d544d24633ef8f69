// SPDX-License-Identifier: MIT
// The zones that programs and texts name, kept for the life of the process: a list that grows
// at its head under a mutex and is read without one, so that a parse naming a zone already
// loaded takes no lock and allocates nothing; the loads in progress, each read outside the
// lock by one thread while the others wait; the names that could not be loaded, remembered
// with their reasons in a table of bounded size; and the abbreviations a zone uses.
#include "zone/zone_registry.h"

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "civil/civil.h"
#include "zone/tz_resolution.h"
#include "zone/zone.h"

namespace morva::detail {

namespace {

// A zone's name may hold these and no "..": a name from a text can never reach a file outside
// the zone directory.
bool valid_zone_name(const char* name, std::size_t length) {
  if (length == 0 || length >= sizeof(morva_zone::name) || name[0] == '/' || name[0] == '-')
    return false;
  for (std::size_t i = 0; i < length; ++i) {
    const char c = name[i];
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '+' || c == '-' || c == '/';
    if (!ok) return false;
    if (c == '/' && (i + 1 == length || name[i + 1] == '/')) return false;
  }
  return true;
}

struct Entry {
  morva_zone handle;
  ZonePtr owned;
  Entry* next;
};

// A name that could not be loaded; `used` orders the table for replacing the least recent.
struct Failure {
  char name[sizeof(morva_zone::name)];
  ZoneError reason;
  uint64_t used;
};

// A load in progress, on the stack of the thread that reads it.
struct Loading {
  const char* name;
  std::size_t length;
  Loading* next;
};

// What the mutex guards, besides the list's growth.
struct RegistryState {
  Failure failures[kRememberedFailures];
  uint64_t clock;
  Loading* loading;
  uint64_t file_reads;
};

std::atomic<Entry*> registry_head{nullptr};
std::mutex registry_mutex;
constinit RegistryState registry_state{};
// Signalled whenever a load ends, so that the threads waiting for one wake and look again. A
// static initialiser and no destructor: threads that outlive the static destructors may still
// wait on it.
pthread_cond_t registry_loaded = PTHREAD_COND_INITIALIZER;

bool same_name(const char* stored, const char* name, std::size_t length) {
  return std::strncmp(stored, name, length) == 0 && stored[length] == '\0';
}

const morva_zone* find(const char* name, std::size_t length) {
  for (Entry* e = registry_head.load(std::memory_order_acquire); e != nullptr; e = e->next)
    if (same_name(e->handle.name, name, length)) return &e->handle;
  return nullptr;
}

// Under the mutex.
Failure* find_failure(const char* name, std::size_t length) {
  for (Failure& f : registry_state.failures)
    if (f.used != 0 && same_name(f.name, name, length)) return &f;
  return nullptr;
}

bool is_loading(const char* name, std::size_t length) {
  for (const Loading* l = registry_state.loading; l != nullptr; l = l->next)
    if (l->length == length && std::memcmp(l->name, name, length) == 0) return true;
  return false;
}

void remember_failure(const char* name, std::size_t length, ZoneError reason) {
  Failure* slot = &registry_state.failures[0];
  for (Failure& f : registry_state.failures) {
    if (f.used < slot->used) slot = &f;
  }
  std::memcpy(slot->name, name, length);
  slot->name[length] = '\0';
  slot->reason = reason;
  slot->used = ++registry_state.clock;
}

// The handle for a name: the one published, else the remembered failure, else `load` run once
// outside the lock (other threads that ask for the same name meanwhile wait for it). `load`
// gives the zone, or sets *local for the process's zone, or gives the reason it failed.
template <typename Load>
const morva_zone* add(const char* name, std::size_t length, ZoneError* why, Load load) {
  std::unique_lock<std::mutex> lock(registry_mutex);
  for (;;) {
    if (const morva_zone* known = find(name, length)) return known;
    if (Failure* f = find_failure(name, length)) {
      f->used = ++registry_state.clock;
      *why = f->reason;
      return nullptr;
    }
    if (!is_loading(name, length)) break;
    pthread_cond_wait(&registry_loaded, registry_mutex.native_handle());
  }
  Loading me{name, length, registry_state.loading};
  registry_state.loading = &me;
  lock.unlock();

  bool local = false;
  ZoneError reason = ZoneError::kNone;
  ZonePtr zone = load(&local, &reason);

  lock.lock();
  for (Loading** l = &registry_state.loading; *l != nullptr; l = &(*l)->next) {
    if (*l == &me) {
      *l = me.next;
      break;
    }
  }
  const morva_zone* result = nullptr;
  if (zone != nullptr || local) {
    auto* e = new (std::nothrow) Entry{};
    if (e != nullptr) {
      std::memcpy(e->handle.name, name, length);
      e->handle.name[length] = '\0';
      e->handle.local = local;
      e->owned = std::move(zone);
      e->handle.zone = e->owned.get();
      e->next = registry_head.load(std::memory_order_relaxed);
      registry_head.store(e, std::memory_order_release);
      result = &e->handle;
    } else {
      *why = ZoneError::kNoMemory;
    }
  } else {
    *why = reason == ZoneError::kNone ? ZoneError::kNoMemory : reason;
    // Memory that ran out, or a file caught in the middle of a rewrite, may be there next
    // time; every other reason stays.
    if (*why != ZoneError::kNoMemory && *why != ZoneError::kChanged)
      remember_failure(name, length, *why);
  }
  lock.unlock();
  pthread_cond_broadcast(&registry_loaded);
  return result;
}

ZonePtr load_file(const char* name, std::size_t length, ZoneError* error) {
  const char* dir = std::getenv("TZDIR");
  if (dir == nullptr || *dir == '\0') dir = kSystemZoneDirectory;
  char path[4096];
  const int n = std::snprintf(path, sizeof path, "%s/%.*s", dir, static_cast<int>(length), name);
  if (n < 0 || static_cast<std::size_t>(n) >= sizeof path) {
    *error = ZoneError::kCannotOpen;
    return nullptr;
  }
  {
    const std::lock_guard<std::mutex> guard(registry_mutex);
    ++registry_state.file_reads;
  }
  ZonePtr zone = zone_from_file(path, error);
  // A directory of the zone database ("Europe") is no zone, and neither is a file that holds
  // no TZif data at all (zone.tab): both are names without a zone.
  if (!zone && (*error == ZoneError::kIsDirectory || *error == ZoneError::kNotTzif))
    *error = ZoneError::kCannotOpen;
  return zone;
}

// "+05:30", "-0800", "+05": a fixed offset, as the POSIX text that names it.
bool fixed_offset(const char* name, int32_t* seconds) {
  if (name[0] != '+' && name[0] != '-') return false;
  int digits[4];
  std::size_t nd = 0;
  const char* p = name + 1;
  for (; *p != '\0' && nd < 4; ++p) {
    if (*p == ':' && nd == 2) continue;
    if (*p < '0' || *p > '9') return false;
    digits[nd++] = *p - '0';
  }
  if (*p != '\0' || (nd != 2 && nd != 4)) return false;
  const int hours = digits[0] * 10 + digits[1];
  const int minutes = nd == 4 ? digits[2] * 10 + digits[3] : 0;
  return utc_offset(name[0] == '-', hours, minutes, 0, seconds);
}

ZonePtr fixed_zone(int32_t seconds) {
  // A POSIX text whose name is the offset: "<+0530>-5:30" is five and a half hours east.
  const int32_t a = seconds < 0 ? -seconds : seconds;
  char text[64];
  std::snprintf(text, sizeof text, "<%c%02d%02d>%c%d:%02d", seconds < 0 ? '-' : '+', a / 3600,
                a / 60 % 60, seconds < 0 ? '+' : '-', a / 3600, a / 60 % 60);
  ZoneError error = ZoneError::kNone;
  return zone_from_posix(text, &error);
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_abbreviation(const char* a, std::size_t length, const char* b) {
  for (std::size_t i = 0; i < length; ++i)
    if (b[i] == '\0' || lower(a[i]) != lower(b[i])) return false;
  return b[length] == '\0';
}

}  // namespace

const Zone* named_zone(const char* name, std::size_t length, ZoneError* why) {
  ZoneError ignored = ZoneError::kNone;
  if (why == nullptr) why = &ignored;
  *why = ZoneError::kCannotOpen;
  if (!valid_zone_name(name, length)) return nullptr;
  if (const morva_zone* known = find(name, length)) return known->zone;
  const morva_zone* h = add(
      name, length, why, [&](bool*, ZoneError* error) { return load_file(name, length, error); });
  return h == nullptr ? nullptr : h->zone;
}

const morva_zone* zone_handle(const char* name) {
  const std::size_t length = std::strlen(name);
  if (const morva_zone* known = find(name, length)) return known;
  if (length >= sizeof(morva_zone::name)) return nullptr;
  ZoneError why = ZoneError::kNone;
  if (std::strcmp(name, "local") == 0)
    return add(name, length, &why, [](bool* local, ZoneError*) {
      *local = true;
      return ZonePtr();
    });
  int32_t seconds = 0;
  // UTC is named UTC, as the zone database's Etc/UTC names it; another fixed offset is
  // named by its digits.
  if (std::strcmp(name, "UTC") == 0 || std::strcmp(name, "utc") == 0 ||
      std::strcmp(name, "Z") == 0 || std::strcmp(name, "z") == 0)
    return add(name, length, &why,
               [](bool*, ZoneError* error) { return zone_from_posix("UTC0", error); });
  if (fixed_offset(name, &seconds))
    return add(name, length, &why, [&](bool*, ZoneError*) { return fixed_zone(seconds); });
  if (!valid_zone_name(name, length)) return nullptr;
  return add(name, length, &why,
             [&](bool*, ZoneError* error) { return load_file(name, length, error); });
}

const morva_zone* no_zone_handle() {
  static constexpr morva_zone kNone{nullptr, false, true, ""};
  return &kNone;
}

ZoneError zone_registry_reason(const char* name, std::size_t length) {
  if (length >= sizeof(morva_zone::name)) return ZoneError::kNone;
  const std::lock_guard<std::mutex> guard(registry_mutex);
  const Failure* f = find_failure(name, length);
  return f != nullptr ? f->reason : ZoneError::kNone;
}

const char* zone_registry_name(const Zone* zone) {
  if (zone == nullptr) return nullptr;
  for (Entry* e = registry_head.load(std::memory_order_acquire); e != nullptr; e = e->next)
    if (e->handle.zone == zone) return e->handle.name;
  return nullptr;
}

uint64_t zone_registry_file_reads() {
  const std::lock_guard<std::mutex> guard(registry_mutex);
  return registry_state.file_reads;
}

bool zone_abbreviation_offset(const Zone& z, const char* abbr, std::size_t length, int64_t near,
                              int32_t* offset) {
  // The type in force at `near` when it uses the abbreviation, else the rule's halves, else
  // the type of the latest transition that uses it.
  std::tm at{};
  if (zone_local_tm(z, near, &at) && at.tm_zone != nullptr &&
      same_abbreviation(abbr, length, at.tm_zone)) {
    *offset = static_cast<int32_t>(at.tm_gmtoff);
    return true;
  }
  if (z.posix_only || z.has_rule) {
    for (const PosixHalf& h : z.rule.half) {
      if (same_abbreviation(abbr, length, z.chars + h.name)) {
        *offset = h.offset;
        return true;
      }
    }
  }
  // Most words name no type of the zone at all ("Z", "UTC" in New York): the few types tell
  // at once, before the transitions are walked.
  bool any = false;
  for (uint32_t i = 0; i < z.type_count && !any; ++i)
    any = same_abbreviation(abbr, length, z.chars + z.types[i].abbr);
  if (!any) return false;
  for (uint32_t i = z.transition_count; i-- > 0;) {
    const ZoneType& t = z.types[z.transition_types[i]];
    if (same_abbreviation(abbr, length, z.chars + t.abbr)) {
      *offset = t.offset;
      return true;
    }
  }
  if (z.type_count > 0) {
    const ZoneType& t = z.types[z.initial_type];
    if (same_abbreviation(abbr, length, z.chars + t.abbr)) {
      *offset = t.offset;
      return true;
    }
  }
  return false;
}

}  // namespace morva::detail
