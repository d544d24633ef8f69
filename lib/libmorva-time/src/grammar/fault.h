// SPDX-License-Identifier: MIT
// What failed in a parse, where in the text, and the values that explain it. The code that sees
// a fault records it on the spot; the first fault of a parse is the one that counts, as with
// the failure latch. The explaining report and the messages are written from this record alone.
#ifndef MORVA_TIME_FAULT_H
#define MORVA_TIME_FAULT_H

#include <cstddef>
#include <cstdint>

namespace morva::detail {

// A byte range of the caller's text, as offsets from its start. Every item and every token
// that a span is asked about holds at least one byte, so an empty span stands for none (and
// all-zero storage is a valid, empty record).
struct Span {
  std::size_t begin = 0;
  std::size_t end = 0;
  constexpr bool valid() const { return end > begin; }
};

// The kinds of item that the grammar recognises.
enum class ItemKind : uint8_t {
  kClock,
  kDate,
  kDateClock,  // a date joined to a clock time by '.'
  kZone,
  kWeekday,
  kRelative,
  kYear,  // a bare number read as the year
  // The modern reading's items besides these:
  kEpoch,    // "@1700000000"
  kDayWord,  // today, tomorrow, yesterday, now, noon, midnight
  kPhrase,   // "first day of next month", "end of month"
  kFiller,   // "at", "on", "the", ","
};

// How a syntax fault is told: at the start of an item the offending token is named on its own,
// inside an item together with the part of the item read so far.
enum class ExpectForm : uint8_t { kItemStart, kInsideItem };

// What the rule that failed would have taken. The grammar defines one for each place where a
// rule can fail, next to the rule, so that the cause of a syntax fault always comes from the
// rule itself.
struct Expectation {
  uint32_t tokens;  // the token classes that would have fitted (expected_bit)
  ExpectForm form;
  // kItemStart: how the offending token is named ("'ago'"); null names it "unexpected 'TEXT'".
  const char* subject;
  // kItemStart: what follows "at column N" (and, with names_last_item, " after a KIND");
  // kInsideItem: what was needed, after the part read so far. "{last}" stands for the previous
  // item quoted, "{last-token}" for its last token quoted.
  const char* need;
  bool names_last_item;
  // kInsideItem: a further clause when the text ended there, or null.
  const char* at_end;
};

// Token classes for Expectation::tokens.
enum ExpectedToken : uint32_t {
  kExpectNumber = 1u << 0,
  kExpectSignedNumber = 1u << 1,
  kExpectColon = 1u << 2,
  kExpectSlash = 1u << 3,
  kExpectComma = 1u << 4,
  kExpectDot = 1u << 5,
  kExpectMeridian = 1u << 6,
  kExpectUnit = 1u << 7,
  kExpectMonthName = 1u << 8,
  kExpectWeekday = 1u << 9,
  kExpectZone = 1u << 10,
  kExpectDaylightZone = 1u << 11,
  kExpectDst = 1u << 12,
  kExpectAgo = 1u << 13,
  kExpectEnd = 1u << 14,
};

enum class FaultKind : uint8_t {
  kNone,
  kSyntax,          // a token that no rule takes there
  kUnknownWord,     // a word outside the vocabulary
  kNumberTooLarge,  // digits that give 2147483647 or more
  kRelativeRange,   // a relative item takes its sum out of the range
  kZoneOffsetRange,
  kTooMany,      // a second clock time, zone, date or weekday
  kNowLocal,     // "now" has no local time
  kTodayRange,   // the start of today lies before the range
  kYear,         // a calendar conversion refused its fields: the year,
  kMonth,        // the month,
  kDay,          // the day of that month,
  kClock,        // the clock time,
  kLocalTime,    // or the platform could not convert the instant;
  kInstant,      // the instant formed does not fit 32 bits
  kShiftYear,    // a month shift reaches a year outside 1970..2037
  kBeforeEpoch,  // an absolute date and time before 1970-01-01 00:00:00 UTC
  kResultRange,  // adding the relative seconds leaves the range
  kMonthShift,   // the month shift leaves the calendar or the range
  kWeekdayShift,
  // The modern reading's faults besides these:
  kBadByte,         // a byte 0x80..0xFF or a control character
  kZoneLetter,      // a one-letter zone other than Z
  kUnknownZone,     // a zone name that names no zone of the zone database
  kFractionDigits,  // a fraction of a second of more than nine digits
  kYearRange,       // a date or an instant outside the years 0001..9999
  kSkippedTime,     // a wall time in a gap, refused by the daylight-saving choice
  kRepeatedTime,    // a wall time in a fold, refused by the daylight-saving choice
  kAmbiguous,       // a reading that warns, refused by the strict flag
  kBareNumber,      // a number that is neither a date, a clock time nor a count
  kYearDay,         // an ordinal date past the year's last day: 2023-366
  kWeekDate,        // a week date past the year's last week, or a weekday outside 1..7
  // The zones of machine-written timestamps:
  kZoneDisagrees,  // an offset and the abbreviation or zone written with it name other offsets
  kAbbreviationNotInUse,  // an abbreviation with no standard meaning, not in use at the date
  kOffsetInDoubt,         // minutes that may be a local mean time's offset cut, and no zone says
  kSecondsDisagree,       // the seconds after a date, clock time and zone name another instant
  kAnnotation,            // an RFC 9557 annotation that must be acted on and cannot be
  // The phrases people type:
  kUnitAlone,       // a unit with no count before it ("seconds", "week")
  kDayPart,         // a part of the day that its clock time or its day leaves in doubt
  kWeekdayIsToday,  // "a week from tuesday" read on a Tuesday: today, or the coming one?
};

// Why a part of the day was refused (Fault::part_problem).
enum class DayPartProblem : uint8_t {
  kNoDay,        // "morning" with no day: this morning, or tomorrow's?
  kOutside,      // "this morning at 3pm": the clock time lies outside the part
  kHourInDoubt,  // "tonight at 2", "12 in the evening": the part does not say which hour
};

// Why an RFC 9557 annotation is refused.
enum class AnnotationFault : uint8_t {
  kShape,        // neither a key=value annotation nor a zone
  kCriticalKey,  // critical ('!'), with a key that is not read
  kCalendar,     // a calendar other than iso8601
  kSecondZone,   // a zone after the first annotation, or a second one
};

// The fields of a calendar conversion, as the conversion saw them: the year folded to a full
// year, the hour as written with its meridian.
struct CalendarFields {
  int32_t month = 0;
  int32_t day = 0;
  int64_t year = 0;
  int32_t hour = 0;
  int32_t minutes = 0;
  int32_t seconds = 0;
  int32_t meridian = 0;
  int32_t zone_minutes = 0;  // the zone in which they were read, minutes west of UTC
};

// The members run from the widest to the narrowest, with no padding between them, so that a
// parse clears its fault with a few wide stores.
struct Fault {
  Span at;  // the token or the item that the fault concerns
  // kTooMany: the second item; kSyntax: the item read before; calendar and shift faults: the
  // item that gave the fields or asked for the shift.
  Span other;
  Span other_token;                       // kSyntax: the last token of the item read before
  const Expectation* expected = nullptr;  // kSyntax, kUnknownWord
  // kSkippedTime, kRepeatedTime: the zone's name, which lives as long as the process (null for
  // the process's zone, zone_local, or for a zone without a name).
  const char* zone_name = nullptr;
  CalendarFields fields;    // calendar faults, kBeforeEpoch
  int64_t instant = 0;      // kInstant: the instant formed; shifts: the result formed
  int64_t before = 0;       // shifts: the instant shifted; kNowLocal: now
  int token = 0;            // kSyntax: the offending token
  int32_t count = 0;        // kTooMany: how many items of the kind
  int32_t shift_count = 0;  // months (month shift) or the relative seconds (kResultRange)
  int32_t ordinal = 0;      // kWeekdayShift
  int32_t weekday = 0;      // kWeekdayShift
  int32_t year_length = 0;  // kYearDay: the days of the year; kWeekDate: its weeks
  int32_t week = 0;         // kWeekDate: the week and its day as written
  int32_t week_day = 0;
  uint32_t warnings = 0;  // kAmbiguous: the readings that warned (the modern reading's bits)
  // kZoneDisagrees, kOffsetInDoubt: the offset as written, seconds east; kZoneDisagrees: the
  // offset that the abbreviation or the zone has there, when one is known.
  int32_t offset_written = 0;
  int32_t offset_named = 0;
  AnnotationFault annotation = AnnotationFault::kShape;  // kAnnotation
  FaultKind kind = FaultKind::kNone;
  ItemKind item_kind = ItemKind::kClock;  // kTooMany: the kind; kSyntax: the kind of the item
                                          // read before; calendar faults: the kind of `other`
  bool have_other = false;
  bool in_comment = false;         // kSyntax at the end: the text ended inside a comment
  bool months = false;             // kRelativeRange: the months sum, else the seconds
  bool year_given = false;         // kYear: the text gave the year
  bool in_shift = false;           // calendar faults met by the month shift
  bool left_range = false;         // shifts: the result was formed but lies outside the range
  bool suggest = false;            // kUnknownWord: name a known word one edit away (modern reading)
  bool beyond_dates = false;       // kYearRange: a shift or an epoch time past any date shown
  bool have_offset_named = false;  // kZoneDisagrees: offset_named is known
  bool offset_given = false;       // kAbbreviationNotInUse: an offset stood before it
  bool zone_local = false;         // kSkippedTime, kRepeatedTime: in the process's zone
  bool options_zone = false;       // kUnknownZone: the options' zone, which names none
  uint8_t day_part = 0;            // kDayPart: the DayPart
  DayPartProblem part_problem = DayPartProblem::kNoDay;
};

}  // namespace morva::detail

#endif  // MORVA_TIME_FAULT_H
