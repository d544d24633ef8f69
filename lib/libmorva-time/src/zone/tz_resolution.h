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
// A file that is there but cannot be used (not a regular file, unreadable, too large, changed
// while read, not TZif data or refused as malformed) is never left to the platform, whose
// tzset would block on a FIFO and reads some malformed files wrongly: the result is marked
// `refused`, with the zone that glibc uses for a name without a file (the name read as a POSIX
// text, or UTC), and the caller decides whether to keep a zone it had instead.
//
// Only two kinds of value are left to the platform (kPlatform), which the caller converts
// with tzset and localtime_r: any value in a set-user-ID program, whose rules of access are
// glibc's; and a POSIX text that this engine cannot promise to read as glibc does (a
// daylight-saving text without rules such as "ABC5DEF", which glibc completes from its
// posixrules file, or a rule with a month out of range) when nothing at all exists by that
// name, so that the platform finds no file either.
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
  ZonePtr zone;  // null for kPlatform
  TzSource source;
  ZoneError file_error;  // why no file was used (kNone for kFile)
  bool refused;          // a file was there but could not be used (see above)
};

// Whether a refusal may pass: a file rewritten in place reads as one of these until the writer
// is done.
bool tz_refusal_may_pass(ZoneError e);

// Decides and loads; may allocate and read files, never throws.
TzZone tz_load(const TzEnvironment& env);

// The secure-mode flag of this process.
bool tz_process_is_secure();

}  // namespace morva::detail

#endif  // MORVA_TIME_ZONE_TZ_RESOLUTION_H
