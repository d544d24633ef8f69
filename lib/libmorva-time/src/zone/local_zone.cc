// SPDX-License-Identifier: MIT
// The per-thread local zone: the thread's loaded zone with the TZ text it came from, the
// checks of the system zone file with TZ unset, and its release at thread exit.
#include "zone/local_zone.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include <unistd.h>

#include "zone/tz_resolution.h"
#include "zone/zone.h"

namespace morva::detail {

namespace {

struct FileIdentity {
  bool present;
  uint64_t device, inode;
  int64_t size, mtime_sec, mtime_nsec;
  bool operator==(const FileIdentity&) const = default;
};

// What a thread has loaded, on the heap; the TZ text follows the struct in the same block.
struct LoadedZone {
  ZonePtr zone;  // null: use the platform
  bool tz_set;
  std::size_t tz_length;
  const char* system_zone_file;
  const char* zone_directory;
  FileIdentity link, target;  // of the system zone file, when TZ is unset
  int64_t checked_second;
  char* text() { return reinterpret_cast<char*>(this + 1); }
  const char* text() const { return reinterpret_cast<const char*>(this + 1); }
};

void release(LoadedZone* z) {
  if (z == nullptr) return;
  z->~LoadedZone();
  std::free(z);
}

// constinit: the common path reads a plain pointer, with no initialisation wrapper. The zone
// loaded before stays until the next load, so that a parse which a signal handler interrupts
// keeps its zone even when the handler's own call loads another.
constinit thread_local LoadedZone* loaded = nullptr;
constinit thread_local LoadedZone* retired = nullptr;
constinit thread_local uint64_t loads = 0;
constinit thread_local uint64_t file_checks = 0;

// Frees the thread's zone when the thread exits. It is touched only when a zone is loaded,
// which registers its destructor; the common path never reaches it.
struct Releaser {
  bool armed = false;
  Releaser() = default;
  Releaser(const Releaser&) = delete;
  Releaser& operator=(const Releaser&) = delete;
  Releaser(Releaser&&) = delete;
  Releaser& operator=(Releaser&&) = delete;
  ~Releaser() {
    release(loaded);
    loaded = nullptr;
    release(retired);
    retired = nullptr;
  }
};
thread_local Releaser releaser;

FileIdentity identity_of(const struct stat& st) {
  return {true,
          static_cast<uint64_t>(st.st_dev),
          static_cast<uint64_t>(st.st_ino),
          static_cast<int64_t>(st.st_size),
          static_cast<int64_t>(st.st_mtim.tv_sec),
          static_cast<int64_t>(st.st_mtim.tv_nsec)};
}

void identify(const char* path, FileIdentity* link, FileIdentity* target) {
  ++file_checks;
  struct stat st {};
  *link = ::lstat(path, &st) == 0 ? identity_of(st) : FileIdentity{};
  *target = ::stat(path, &st) == 0 ? identity_of(st) : FileIdentity{};
}

bool same_text(const LoadedZone& z, const char* tz) {
  if (!z.tz_set) return tz == nullptr;
  return tz != nullptr && std::strncmp(tz, z.text(), z.tz_length) == 0 && tz[z.tz_length] == '\0';
}

const Zone* load(const char* tz, int64_t now_second, const LocalZoneOptions& options) {
  releaser.armed = true;
  release(retired);
  retired = loaded;
  loaded = nullptr;
  ++loads;
  const std::size_t length = tz != nullptr ? std::strlen(tz) : 0;
  void* const memory = std::malloc(sizeof(LoadedZone) + length + 1);
  if (memory == nullptr) return nullptr;
  auto* const z = new (memory) LoadedZone{};
  z->tz_set = tz != nullptr;
  z->tz_length = length;
  if (tz != nullptr) std::memcpy(z->text(), tz, length + 1);
  z->system_zone_file = options.system_zone_file;
  z->zone_directory = options.zone_directory;
  z->checked_second = now_second;
  // The file is identified before it is read, so that a change while it is read shows at
  // the next check.
  if (tz == nullptr) identify(options.system_zone_file, &z->link, &z->target);
  TzEnvironment env;
  env.tz = tz;
  env.tzdir = std::getenv("TZDIR");
  env.system_zone_file = options.system_zone_file;
  env.zone_directory = options.zone_directory;
  env.secure = tz_process_is_secure();
  z->zone = tz_load(env).zone;
  loaded = z;
  return z->zone.get();
}

}  // namespace

const Zone* local_zone_for(const char* tz, int64_t now_second, const LocalZoneOptions& options) {
  LoadedZone* const z = loaded;
  if (z == nullptr || z->system_zone_file != options.system_zone_file ||
      z->zone_directory != options.zone_directory || !same_text(*z, tz))
    return load(tz, now_second, options);
  if (tz == nullptr && now_second != z->checked_second) {
    FileIdentity link{};
    FileIdentity target{};
    identify(options.system_zone_file, &link, &target);
    if (!(link == z->link) || !(target == z->target)) return load(tz, now_second, options);
    z->checked_second = now_second;
  }
  return z->zone.get();
}

const char* tz_value() {
  // Where TZ stood in the environment at the last full walk: while the environment's array,
  // the entry at that place (or, with TZ absent, its length and last entry) are the same,
  // TZ is where it was. setenv and unsetenv replace, add or move entries, and every one of
  // those changes an array, an entry pointer or the length that this compares; a putenv
  // string changed in place is read anew, as its text is compared with the zone's at once.
  struct Place {
    char** env;
    std::size_t index;  // of the entry "TZ=...", or the number of entries when TZ is absent
    const char* entry;  // that entry, or the last entry when TZ is absent
    bool found;
  };
  constinit thread_local Place place{};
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
  place = {env, 0, nullptr, false};
  if (env == nullptr) return nullptr;
  std::size_t i = 0;
  for (; env[i] != nullptr; ++i) {
    const char* e = env[i];
    if (e[0] == 'T' && e[1] == 'Z' && e[2] == '=') {
      place = {env, i, e, true};
      return e + 3;
    }
  }
  place = {env, i, i > 0 ? env[i - 1] : nullptr, false};
  return nullptr;
}

const Zone* local_zone(int64_t now_second) {
  static constexpr LocalZoneOptions kDefaults{};
  return local_zone_for(tz_value(), now_second, kDefaults);
}

const Zone* local_zone() {
  static constexpr LocalZoneOptions kDefaults{};
  const char* const tz = tz_value();
  return local_zone_for(tz, tz == nullptr ? static_cast<int64_t>(std::time(nullptr)) : 0,
                        kDefaults);
}

LocalZoneCounters local_zone_counters() { return {loads, file_checks, loaded != nullptr}; }

}  // namespace morva::detail
