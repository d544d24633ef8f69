// SPDX-License-Identifier: MIT
// The process's local zone: the zone that glibc's tzset would use now, loaded by this engine
// once for all the threads whose TZ names it, and held by each calling thread for as long as
// TZ keeps the same text.
//
// local_zone reads TZ once per call and compares it with the text that the thread's zone came
// from; a different text takes the zone it names: one already loaded by another thread when
// there is one (the same TZ text, TZDIR and, with TZ unset, the same system zone file), else
// the zone read now and published for the others. A loaded zone is read-only; it is counted
// by the threads that hold it and freed when the last lets it go. Each thread holds two: the
// one it uses and the one before, so that a parse interrupted by a signal handler whose own
// call takes another zone keeps the one it uses; a program that cycles through many TZ values
// keeps at most two zones per thread and one more, the last one loaded, for the process. With
// TZ unset, the system zone file is checked (lstat and stat: device, inode, size and times of
// the link and of the file) at most once per clock second, and taken again when it changed.
// So the common call reads the environment and compares a string: no system call, no lock, no
// allocation, nothing written that another thread reads.
//
// A file that is there but cannot be used (torn by a rewrite in place, truncated, empty,
// unreadable, a FIFO...) never replaces a zone: the thread keeps the zone it had for that TZ
// text, or the one the process last loaded for it, and tries the file again at the next clock
// second; every result comes from the old zone or, once the file reads whole, from the new one.
// With nothing to keep (the first load of the text in the process), a file that may be in
// the middle of a rewrite is read again a few times within a few milliseconds, and then the
// zone glibc uses for a name without a file stands in until a later try reads it.
//
// A null result means "use the platform": tzset and localtime_r give what this engine cannot
// promise to give (see tz_resolution.h).
//
// The pointer returned stays valid until the same thread's second call after it that takes
// another zone, and at most until the thread exits; convert within one exported call and ask
// again in the next.
#ifndef MORVA_TIME_ZONE_LOCAL_ZONE_H
#define MORVA_TIME_ZONE_LOCAL_ZONE_H

#include <cstdint>

#include "zone/tz_resolution.h"
#include "zone/zone.h"

namespace morva::detail {

struct LocalZoneOptions {
  // Compared by address between calls: a change of either pointer takes the zone again.
  const char* system_zone_file = kSystemZoneFile;
  const char* zone_directory = kSystemZoneDirectory;
};

// now_second is the caller's clock second (time(nullptr)), which paces the checks of the
// system zone file and the tries of a file that could not be read.
const Zone* local_zone(int64_t now_second);
// The same, reading the clock only when it is needed: TZ is unset, or the thread waits to try
// a file again.
const Zone* local_zone();

// TZ's value, as getenv would give it (null when unset), without walking the environment
// again while it has not changed since this thread's last walk.
const char* tz_value();

// The same with TZ's value given (null: unset) and the places of the system zone file and
// directory given, for tests. TZDIR is read from the environment when a zone is taken, as
// glibc reads it.
const Zone* local_zone_for(const char* tz, int64_t now_second, const LocalZoneOptions& options);

// For tests: what this thread has done, and whether it holds a zone now.
struct LocalZoneCounters {
  uint64_t loads;        // zones taken (or platform decisions made) since the thread began
  uint64_t file_checks;  // checks of the system zone file
  bool holding;          // the thread holds loaded state now
  bool retrying;         // the thread keeps a zone because a file could not be read
};
LocalZoneCounters local_zone_counters();

// For tests: zones the process has read and built for local_zone (not those found loaded),
// and the zones it holds now.
struct LocalZoneTotals {
  uint64_t builds;
  uint64_t held;
};
LocalZoneTotals local_zone_totals();

}  // namespace morva::detail

#endif  // MORVA_TIME_ZONE_LOCAL_ZONE_H
