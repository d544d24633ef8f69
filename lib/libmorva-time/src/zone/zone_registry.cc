// SPDX-License-Identifier: MIT
// The zones that programs and texts name, kept for the life of the process: a list that grows
// at its head under a mutex and is read without one, so that a parse naming a zone already
// loaded takes no lock and allocates nothing; and the abbreviations a zone uses.
#include "zone/zone_registry.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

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

std::atomic<Entry*> registry_head{nullptr};
std::mutex registry_mutex;

bool same_name(const morva_zone& h, const char* name, std::size_t length) {
  return std::strncmp(h.name, name, length) == 0 && h.name[length] == '\0';
}

const morva_zone* find(const char* name, std::size_t length) {
  for (Entry* e = registry_head.load(std::memory_order_acquire); e != nullptr; e = e->next)
    if (same_name(e->handle, name, length)) return &e->handle;
  return nullptr;
}

// Adds a handle under the mutex; the zone is loaded by `load` only when the name is new.
template <typename Load>
const morva_zone* add(const char* name, std::size_t length, Load load) {
  const std::lock_guard<std::mutex> guard(registry_mutex);
  if (const morva_zone* known = find(name, length)) return known;
  bool local = false;
  ZonePtr zone = load(&local);
  if (zone == nullptr && !local) return nullptr;
  auto* e = new (std::nothrow) Entry{};
  if (e == nullptr) return nullptr;
  std::memcpy(e->handle.name, name, length);
  e->handle.name[length] = '\0';
  e->handle.local = local;
  e->owned = std::move(zone);
  e->handle.zone = e->owned.get();
  e->next = registry_head.load(std::memory_order_relaxed);
  registry_head.store(e, std::memory_order_release);
  return &e->handle;
}

ZonePtr load_file(const char* name, std::size_t length) {
  const char* dir = std::getenv("TZDIR");
  if (dir == nullptr || *dir == '\0') dir = kSystemZoneDirectory;
  char path[4096];
  const int n = std::snprintf(path, sizeof path, "%s/%.*s", dir, static_cast<int>(length), name);
  if (n < 0 || static_cast<std::size_t>(n) >= sizeof path) return nullptr;
  ZoneError error = ZoneError::kNone;
  return zone_from_file(path, &error);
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
  if (hours > 24 || minutes > 59) return false;
  *seconds = (hours * 3600 + minutes * 60) * (name[0] == '-' ? -1 : 1);
  return true;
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

const Zone* named_zone(const char* name, std::size_t length) {
  if (!valid_zone_name(name, length)) return nullptr;
  if (const morva_zone* known = find(name, length)) return known->zone;
  const morva_zone* h = add(name, length, [&](bool*) { return load_file(name, length); });
  return h == nullptr ? nullptr : h->zone;
}

const morva_zone* zone_handle(const char* name) {
  const std::size_t length = std::strlen(name);
  if (const morva_zone* known = find(name, length)) return known;
  if (length >= sizeof(morva_zone::name)) return nullptr;
  if (std::strcmp(name, "local") == 0)
    return add(name, length, [](bool* local) {
      *local = true;
      return ZonePtr();
    });
  int32_t seconds = 0;
  // UTC is named UTC, as the zone database's Etc/UTC names it; another fixed offset is
  // named by its digits.
  if (std::strcmp(name, "UTC") == 0 || std::strcmp(name, "utc") == 0 ||
      std::strcmp(name, "Z") == 0 || std::strcmp(name, "z") == 0)
    return add(name, length, [](bool*) {
      ZoneError error = ZoneError::kNone;
      return zone_from_posix("UTC0", &error);
    });
  if (fixed_offset(name, &seconds))
    return add(name, length, [&](bool*) { return fixed_zone(seconds); });
  if (!valid_zone_name(name, length)) return nullptr;
  return add(name, length, [&](bool*) { return load_file(name, length); });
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
