// SPDX-License-Identifier: MIT
// The library's own zone engine: an immutable zone read from a TZif file or a POSIX TZ text,
// and the conversions between instants and local time in it, which give exactly what glibc's
// localtime_r gives in the same zone (every std::tm field, leap seconds, the footer's rule
// beyond the last transition, the type chosen before the first one).
//
// A Zone is one block of memory, written only while it is built and read-only afterwards, so
// any number of threads may look up in one Zone at once with no synchronisation; no lookup
// keeps a hint or writes anything, allocates or makes a system call.
#ifndef MORVA_TIME_ZONE_ZONE_H
#define MORVA_TIME_ZONE_ZONE_H

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>

namespace morva::detail {

// A local time type of a TZif file.
struct ZoneType {
  int32_t offset;  // seconds east of UTC
  uint32_t abbr;   // index of its abbreviation in Zone::chars
  bool isdst;
};

// A leap-second record: from `transition` on, `correction` seconds have been inserted.
struct LeapRecord {
  int64_t transition;
  int64_t correction;
};

// How glibc keeps one half of a POSIX TZ text (the standard half with the rule that starts
// daylight time, or the daylight half with the rule that ends it): the numbers are those read,
// possibly only some of them when the text stopped early, for glibc then uses whatever it had
// read.
enum class RuleDay : uint8_t {
  kZeroBased,  // "n": day of the year counted from 0, February 29 counted in leap years
  kJulian,     // "Jn": day 1..365, February 29 never counted
  kMonthWeek,  // "Mm.w.d": weekday d of week w (5: the last) of month m
};
struct PosixHalf {
  uint32_t name;   // index of the name in Zone::chars
  int32_t offset;  // seconds east of UTC
  RuleDay day_kind;
  uint16_t day;    // n, Jn's n, or the weekday d
  uint16_t month;  // m
  uint16_t week;   // w
  int32_t time;    // seconds after local midnight of that day (may be negative or past 24 h)
};
struct PosixRule {
  PosixHalf half[2];  // [0] standard time and the start of daylight time, [1] the end
};

struct Zone {
  // The timeline: the file's transitions (transition_count of them, ascending), then the
  // changes of the rule that follows the last one, worked out year by year when the zone is
  // built (see kRuleTableLastYear): timeline_count entries in all, ascending, the first of the
  // rule's part at the file's last transition again. Inside [fast_first, fast_last] the
  // timeline alone says what is in force: the type of the last entry at or before the instant,
  // before_type before the first entry (or everywhere when there is none).
  const int64_t* transitions;
  const uint16_t* transition_types;  // the type in force from each entry on
  // type_count types of the file, then the rule's halves as two more types (standard time,
  // then daylight time) at index type_count and type_count + 1.
  const ZoneType* types;
  const LeapRecord* leaps;  // ascending transitions
  const char* chars;        // abbreviations, each ending in NUL
  // An index into the timeline by instant, so that a lookup searches only the few entries that
  // lie near it: the span from the first entry to the last is cut into buckets of
  // 2^bucket_shift seconds, and buckets[b] is the last entry at or before the start of bucket
  // b. There are at most timeline_count buckets (whatever the data), and one entry more, the
  // last entry, which closes the last bucket.
  const uint32_t* buckets;
  uint32_t bucket_shift;
  uint32_t transition_count;
  uint32_t timeline_count;
  uint32_t type_count;
  uint32_t leap_count;
  uint32_t char_count;
  uint32_t initial_type;  // in force before the first transition (glibc's choice)
  uint32_t before_type;   // in force before the timeline's first entry, inside the fast range
  bool posix_only;        // no transitions or types: the rule decides at every instant
  bool has_rule;          // beyond the last transition the rule decides (a TZif footer)
  PosixRule rule;
  // Where the timeline decides alone (first > last: nowhere); outside it the rule is
  // evaluated at the instant, as glibc evaluates it, and the year's range is checked.
  int64_t fast_first;
  int64_t fast_last;
  // The largest |offset| of any type or rule half plus the largest |correction|: wall-clock
  // readings lie within this many seconds of their instants.
  int64_t max_shift;
  std::size_t bytes;  // the size of the whole block, for callers that account memory
};

// The rule of a zone's far future is worked out into its timeline up to the end of this UTC
// year (and from 1900 in a zone made from a POSIX text alone), covering the dates that
// programs meet; later instants evaluate the rule as they come.
inline constexpr int64_t kRuleTableFirstYear = 1900;
inline constexpr int64_t kRuleTableLastYear = 2200;

struct ZoneDeleter {
  void operator()(const Zone* z) const;
};
using ZonePtr = std::unique_ptr<const Zone, ZoneDeleter>;

// The broken-down local time of an instant, exactly as glibc's localtime_r gives it in the
// same zone; tm_zone points into the Zone's own characters, valid while the Zone lives. False
// (and *out unspecified) where localtime_r fails: the year does not fit tm_year.
bool zone_local_tm(const Zone& zone, int64_t instant, std::tm* out);

// The UTC offset and the daylight flag in force at an instant, as zone_local_tm gives them
// (tm_gmtoff, tm_isdst), without the calendar. For an instant where zone_local_tm fails, the
// result is what glibc would have used before the calendar failed.
struct ZoneOffset {
  int32_t offset;  // seconds east of UTC
  bool isdst;
};
ZoneOffset zone_offset_at(const Zone& zone, int64_t instant);

// The UTC offset of standard time in force around an instant: the instant's own offset when it
// is not daylight time; otherwise the offset of the nearest earlier type that is not daylight
// time (beyond the last transition of a file with a footer, and in a zone made from a POSIX
// text, the rule's standard offset); when no earlier one exists the nearest later one; and
// when the zone has no standard type at all, the instant's offset minus one hour (at least
// INT32_MIN, for crafted data). A parser
// needs it to read "standard" and "daylight" wall times in zones whose daylight time is not
// exactly one hour ahead.
int32_t zone_standard_offset_at(const Zone& zone, int64_t instant);

// The instants at which the zone's wall clock reads a given time. local_seconds is the reading
// counted as seconds since 1970-01-01 00:00:00 of that reading taken as if it were UTC (the
// value timegm would give for the broken-down time).
//
// - count 1: one instant, instant[0], with its UTC offset offset[0].
// - count 2: the reading occurs twice (a fold, when the clock was set back): instant[0] is the
//   earlier, instant[1] the later; offset[] are their UTC offsets. Should a zone's data make
//   the reading occur more than twice, the earliest and the latest are given.
// - count 0: the reading never occurs (a gap, when the clock was set forward over it).
//   gap_offset_before and gap_offset_after are the UTC offsets in force just before and just
//   after the gap, gap_transition the first instant after it. When the reading falls outside
//   what the calendar can express, there is no gap: both offsets are 0 and the transition is
//   INT64_MIN.
// Every instant given reads back as that wall time through zone_local_tm, and when count is 0
// no instant reads back as it. An inserted leap second (a leap record's transition where the
// correction grows) is never given: glibc shows it as the second before it with tm_sec one
// more, which in the zone database's files is 23:59:60.
struct LocalResolution {
  int count;
  int64_t instant[2];
  int32_t offset[2];
  int32_t gap_offset_before;
  int32_t gap_offset_after;
  int64_t gap_transition;
};
LocalResolution zone_resolve_local(const Zone& zone, int64_t local_seconds);

// The one instant of a wall-clock reading far from every change of the zone's offset (more
// than the zone's largest offset away), with its offset: what zone_resolve_local gives there
// as count 1, in a few comparisons. Not found (ok false) near a change, in a zone with leap
// seconds and outside the years of the zone's timeline, where zone_resolve_local decides.
struct SingleInstant {
  int64_t instant;
  int32_t offset;
  bool ok;
};
SingleInstant zone_resolve_single(const Zone& zone, int64_t local_seconds);

// Loading. None of them throws; each returns null with a reason when the data is refused.
enum class ZoneError {
  kNone,
  kNotTzif,    // too short for a header, or no "TZif" magic
  kMalformed,  // a TZif header, but data that is truncated, inconsistent or out of range
  kNoMemory,
  kCannotOpen,  // nothing by that name (or a component on its way is not a directory)
  kNotRegular,  // a directory (kIsDirectory) or another kind of non-regular file
  kIsDirectory,
  kTooLarge,    // larger than kMaxZoneFileBytes
  kReadError,   // the file could not be read in full
  kBadRule,     // a POSIX TZ text that this engine does not take (see posix_rule.h)
  kUnreadable,  // there is a file, but it cannot be opened (permissions, a loop of links...)
  kChanged,     // the file changed while it was read (a rewrite in progress)
};
const char* zone_error_name(ZoneError e);

// The largest zone file read; the largest of the zone database is a few kilobytes.
inline constexpr std::size_t kMaxZoneFileBytes = 1u << 20;

// A TZif buffer, version 1 to 4; for version 2 and later the 64-bit data and the footer. Every
// count, index, abbreviation, the order of transitions and leap records and the footer's
// syntax are checked.
ZonePtr zone_from_tzif(const unsigned char* data, std::size_t size, ZoneError* error);
// A regular file of at most kMaxZoneFileBytes holding TZif data. Opening never blocks and never
// makes the file the controlling terminal; the file is identified before and after it is read,
// and one that changed in between (a rewrite in place) is refused as kChanged.
ZonePtr zone_from_file(const char* path, ZoneError* error);
// A POSIX TZ text read as glibc reads it (see posix_rule.h for what is refused).
ZonePtr zone_from_posix(const char* text, ZoneError* error);
// UTC as glibc uses it when no zone can be found: offset 0, no daylight time, named "UTC". It is
// one zone kept in read-only memory for the life of the process, so it never fails.
const Zone& zone_utc();
// The same zone as an owning pointer, for the code that holds zones it loaded; releasing it does
// nothing.
ZonePtr zone_utc_default();

}  // namespace morva::detail

#endif  // MORVA_TIME_ZONE_ZONE_H
