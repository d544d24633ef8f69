// SPDX-License-Identifier: MIT
// The steps of glibc's tzset from a TZ value to a zone: the special values, the file, the
// POSIX reading of the name, and the cases handed back to the platform.
#include "zone/tz_resolution.h"

#if defined(__linux__)
#include <sys/auxv.h>
#endif

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>

#include "zone/zone.h"

namespace morva::detail {

namespace {

// glibc builds the path without a limit and lets the kernel refuse a long one; the kernel's
// limit is 4096 bytes with the NUL.
constexpr std::size_t kPathCapacity = 4096;

TzZone platform(ZoneError why) { return {nullptr, TzSource::kPlatform, why, false}; }

}  // namespace

bool tz_process_is_secure() {
#if defined(__linux__)
  return getauxval(AT_SECURE) != 0;
#else
  return true;
#endif
}

bool tz_refusal_may_pass(ZoneError e) {
  return e == ZoneError::kChanged || e == ZoneError::kMalformed || e == ZoneError::kNotTzif ||
         e == ZoneError::kReadError || e == ZoneError::kTooLarge || e == ZoneError::kNoMemory;
}

TzZone tz_load(const TzEnvironment& env) {
  if (env.secure) return platform(ZoneError::kNone);
  const char* tz = env.tz;
  if (tz != nullptr && *tz == '\0') tz = "Universal";
  if (tz != nullptr && *tz == ':') ++tz;
  if (tz == nullptr) tz = env.system_zone_file;

  ZoneError file_error = ZoneError::kCannotOpen;
  bool refused = false;
  if (*tz != '\0') {
    char path[kPathCapacity];
    const char* file = tz;
    bool too_long = false;
    if (*tz != '/') {
      const char* dir = env.tzdir != nullptr && *env.tzdir != '\0' ? env.tzdir : env.zone_directory;
      const int length = std::snprintf(path, sizeof path, "%s/%s", dir, tz);
      if (length < 0 || static_cast<std::size_t>(length) >= sizeof path) {
        too_long = true;
      } else {
        file = path;
      }
    }
    if (!too_long) {
      ZonePtr zone = zone_from_file(file, &file_error);
      if (zone) return {std::move(zone), TzSource::kFile, ZoneError::kNone, false};
      // Nothing there, or a directory: glibc finds no zone file here either. Anything else is
      // a file that this engine refuses.
      refused = file_error != ZoneError::kCannotOpen && file_error != ZoneError::kIsDirectory;
    }
  }
  if (*tz == '\0' || std::strcmp(tz, env.system_zone_file) == 0)
    return {zone_utc_default(), TzSource::kUtcDefault, file_error, refused};
  ZoneError rule_error = ZoneError::kNone;
  ZonePtr zone = zone_from_posix(tz, &rule_error);
  if (zone) return {std::move(zone), TzSource::kPosix, file_error, refused};
  // Only a value that names no file at all goes to the platform, which then finds none.
  if (rule_error == ZoneError::kBadRule && file_error == ZoneError::kCannotOpen)
    return platform(rule_error);
  return {zone_utc_default(), TzSource::kUtcDefault, file_error, refused};
}

}  // namespace morva::detail
