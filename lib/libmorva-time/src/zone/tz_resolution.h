// SPDX-License-Identifier: MIT
// Which zone glibc's tzset uses for a value of TZ, decided as glibc decides it:
//
// - TZ unset: the system zone file (/etc/localtime); UTC, named "UTC", if it cannot be read.
// - TZ "": the file "Universal" of the zone directory.
// - One leading ':' is dropped; what remains, if empty (TZ ":"), is UTC named "UTC".
// - A name starting with '/' is a path as it is; any other is a path below $TZDIR, or below
//   the system zone directory (/usr/share/zoneinfo) when TZDIR is unset or empty. ".." in a
//   name is followed like any other component (glibc refuses it only in set-user-ID
//   programs).
// - When no file is there (or it is a directory, or is not TZif data at all), the name is read
//   as a POSIX TZ text, leniently: what could be read stays ("Europe/Nowhere" is the zone
//   "Europe" at offset 0).
//
// Wherever this engine cannot promise glibc's results the answer is "use the platform"
// (kPlatform), and the caller converts with tzset and localtime_r: a set-user-ID program; a
// file that exists but is not a regular file, is larger than kMaxZoneFileBytes, cannot be
// read in full, or holds TZif data that this engine refuses; a daylight-saving text without
// rules ("ABC5DEF"), which glibc completes from its posixrules file; and a text whose rule
// leaves a month out of range.
#ifndef MORVA_TIME_ZONE_TZ_RESOLUTION_H
#define MORVA_TIME_ZONE_TZ_RESOLUTION_H

#include "zone/zone.h"

namespace morva::detail {

inline constexpr const char* kSystemZoneFile = "/etc/localtime";
inline constexpr const char* kSystemZoneDirectory = "/usr/share/zoneinfo";

struct TzEnvironment {
  const char* tz = nullptr;     // TZ's value; null when TZ is unset
  const char* tzdir = nullptr;  // TZDIR's value; null when unset
  const char* system_zone_file = kSystemZoneFile;
  const char* zone_directory = kSystemZoneDirectory;
  bool secure = false;  // a set-user-ID or otherwise secure program (AT_SECURE)
};

enum class TzSource {
  kFile,        // a zone file
  kPosix,       // the text read as a POSIX TZ text
  kUtcDefault,  // no zone found where glibc then uses UTC named "UTC"
  kPlatform,    // use tzset and localtime_r
};

struct TzZone {
  ZonePtr zone;  // null for kPlatform (or when memory ran out, also kPlatform)
  TzSource source;
  ZoneError file_error;  // why no file was used (kNone for kFile)
};

// Decides and loads; may allocate and read files, never throws.
TzZone tz_load(const TzEnvironment& env);

// The secure-mode flag of this process.
bool tz_process_is_secure();

}  // namespace morva::detail

#endif  // MORVA_TIME_ZONE_TZ_RESOLUTION_H
