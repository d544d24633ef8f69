// SPDX-License-Identifier: MIT
// The process's local zone, per thread: the zone that glibc's tzset would use now, loaded by
// this engine and kept by the calling thread for as long as TZ keeps the same text.
//
// local_zone reads TZ once per call and compares it with the text that the thread's zone came
// from; a different text loads the zone it names (and frees the one loaded before the last,
// so a program that cycles through many TZ values keeps at most two zones per thread, and a
// parse interrupted by a signal handler whose own call loads a zone keeps the one it uses). With TZ
// unset, the system zone file is checked (lstat and stat: device, inode, size and modification time
// of the link and of the file) at most once per clock second, and loaded again when it changed. So
// the common call reads the environment and compares a string: no system call, no lock, no
// allocation, nothing shared with other threads. Each thread's zone is freed when the thread
// exits.
//
// A null result means "use the platform": tzset and localtime_r give what this engine cannot
// promise to give (see tz_resolution.h), or memory ran out.
//
// The pointer returned stays valid until the same thread's second call after it that loads a
// zone, and at most until the thread exits; convert within one exported call and ask again in
// the next.
#ifndef MORVA_TIME_ZONE_LOCAL_ZONE_H
#define MORVA_TIME_ZONE_LOCAL_ZONE_H

#include <cstdint>

#include "zone/tz_resolution.h"
#include "zone/zone.h"

namespace morva::detail {

struct LocalZoneOptions {
  // Compared by address between calls: a change of either pointer loads the zone again.
  const char* system_zone_file = kSystemZoneFile;
  const char* zone_directory = kSystemZoneDirectory;
};

// now_second is the caller's clock second (time(nullptr)), which paces the checks of the
// system zone file.
const Zone* local_zone(int64_t now_second);
// The same, reading the clock only when TZ is unset, the one case that needs it.
const Zone* local_zone();

// TZ's value, as getenv would give it (null when unset), without walking the environment
// again while it has not changed since this thread's last walk.
const char* tz_value();

// The same with TZ's value given (null: unset) and the places of the system zone file and
// directory given, for tests. TZDIR is read from the environment when a zone is loaded, as
// glibc reads it.
const Zone* local_zone_for(const char* tz, int64_t now_second, const LocalZoneOptions& options);

// For tests: how many zones this thread has loaded, and whether it holds one now.
struct LocalZoneCounters {
  uint64_t loads;        // zones loaded (or platform decisions made) since the thread began
  uint64_t file_checks;  // checks of the system zone file
  bool holding;          // the thread holds loaded state now
};
LocalZoneCounters local_zone_counters();

}  // namespace morva::detail

#endif  // MORVA_TIME_ZONE_LOCAL_ZONE_H
