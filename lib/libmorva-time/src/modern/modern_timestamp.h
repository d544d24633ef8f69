// SPDX-License-Identifier: MIT
// The fast readers of the modern reading, for the timestamps that machines write: RFC 3339 and
// ISO 8601's extended form ("2024-03-10T14:22:01.123Z"), log timestamps with and without an
// offset ("2024-03-10 14:22:01 -0500"), mail dates ("Sat, 07 Nov 2015 22:36:52 +0300"), epoch
// seconds ("@1700000000.5") and a count of a unit from now ("3 weeks ago", "in 2 hours"), read
// into a small record of their own, which becomes the
// modern reading's fields when the general path needs them.
#ifndef MORVA_TIME_MODERN_TIMESTAMP_H
#define MORVA_TIME_MODERN_TIMESTAMP_H

#include <cstddef>
#include <cstdint>

#include "modern/fields.h"
#include "modern/stamp_bytes.h"

namespace morva::detail {

// A timestamp as a fast reader took it. Places are counted from `base`, the first byte after
// the leading blanks; no shape is longer than 255 bytes.
struct Stamp {
  enum Kind : uint8_t {
    kWall,       // a date and a clock time, read in the zone of the reading
    kOffset,     // a date and a clock time with their offset
    kEpoch,      // epoch seconds alone
    kRelative,   // a count of a unit from now
    kDayPhrase,  // a day word or a weekday, perhaps with a clock time
  };
  Kind kind;
  bool end_of_day;  // 24:00:00, kept as hour 0 of the next day
  bool mail;        // a mail date: its offset may be a local mean time's cut to minutes
  bool minus_zero;  // mail: the offset is written -0000, as strftime writes a few seconds west
  int32_t weekday;  // 0 (Sunday) to 6, written before a mail date; -1 for none
  int32_t year, month, day, hour, minute, second, nanos;
  int32_t offset;  // kOffset: seconds east of UTC
  int64_t epoch_seconds;
  int64_t rel_months, rel_days, rel_seconds;  // kRelative
  int32_t week_shift;     // kRelative: "next week" and "last week" move the week, as the grammar
  bool week_shift_given;  // notes for a weekday (which these phrases do not have)
  // kDayPhrase: the day word's offset (its place in date_begin..date_end), the weekday's mode
  // (its place in zone_begin..zone_end), whether a clock time follows and how it was written.
  int32_t day_offset;
  bool day_word;
  WeekdayMode weekday_mode;
  bool has_time;
  bool meridian_written;
  std::size_t base;
  uint8_t date_begin, date_end, time_begin, time_end, zone_begin, zone_end;
};

// When the whole text (`length` bytes, which need not end in NUL), blanks around it aside, has
// one of these shapes, fills s and returns true; otherwise returns false, and the grammar reads
// the text. No byte at or past the end is read, and a text taken holds no NUL.
bool read_stamp(const char* text, std::size_t length, Stamp* s);

// The fresh fields f exactly as the modern grammar fills them for the text of s.
void stamp_fields(const Stamp& s, ModernFields* f);

// read_stamp and stamp_fields at once.
inline bool read_modern_stamp(const char* text, std::size_t length, ModernFields* f) {
  Stamp s;
  if (!read_stamp(text, length, &s)) return false;
  stamp_fields(s, f);
  return true;
}

// The readers of each shape, on the text between its blanks.
bool read_iso_stamp(const StampBytes& t, Stamp* s);
bool read_mail_stamp(const StampBytes& t, Stamp* s);
bool read_epoch_stamp(const StampBytes& t, Stamp* s);
bool read_phrase_stamp(const StampBytes& t, Stamp* s);
bool read_day_phrase_stamp(const StampBytes& t, Stamp* s);

}  // namespace morva::detail

#endif  // MORVA_TIME_MODERN_TIMESTAMP_H
