// SPDX-License-Identifier: MIT
// What failed in a parse, where in the text, and the values that explain it. The code that sees
// a fault records it on the spot; the first fault of a parse is the one that counts, as with
// the failure latch. The explaining report and the messages are written from this record alone.
#ifndef MORVA_TIME_FAULT_H
#define MORVA_TIME_FAULT_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <variant>

#include "text/modern_vocabulary.h"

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
inline constexpr FaultKind kLastFaultKind = FaultKind::kWeekdayIsToday;

// Why a part of the day was refused.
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

// The readings that warn (a strict parse refuses each), as a set of its own.
enum class Warning : uint8_t {
  kAmbiguousZone,    // an abbreviation that names several offsets
  kAmbiguousDate,    // "10/11/12": both month and day could be either
  kWeekdayMismatch,  // "Mon, 10 Mar 2024": the date is a Sunday
};
inline constexpr int kWarningKinds = 3;

class Warnings {
 public:
  constexpr Warnings() = default;
  constexpr bool any() const { return bits_ != 0; }
  constexpr bool has(Warning w) const { return (bits_ & bit(w)) != 0; }
  constexpr void add(Warning w) { bits_ = static_cast<uint8_t>(bits_ | bit(w)); }
  constexpr void add(Warnings w) { bits_ = static_cast<uint8_t>(bits_ | w.bits_); }
  constexpr int count() const { return std::popcount(bits_); }
  // The set as bits, one per Warning in its order, for a record that holds it in fixed width;
  // false for bits that name no warning.
  constexpr uint8_t bits() const { return bits_; }
  static constexpr bool from_bits(uint32_t bits, Warnings* out) {
    if (bits >= (1u << kWarningKinds)) return false;
    out->bits_ = static_cast<uint8_t>(bits);
    return true;
  }

 private:
  static constexpr uint8_t bit(Warning w) {
    return static_cast<uint8_t>(1u << static_cast<int>(w));
  }
  uint8_t bits_ = 0;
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

// The values that explain each kind of fault, a record of its own for each kind or family of
// kinds. A kind without one is explained by its place alone.
namespace faults {

// kSyntax, kUnknownWord: what the rule that failed would have taken, the token it met, and the
// last token of the item before it.
struct Syntax {
  const Expectation* expected = nullptr;
  int token = 0;
  Span last_token;
  bool in_comment = false;  // at the end: the text ended inside a comment
  bool suggest = false;     // kUnknownWord: name a known word one edit away
};

// kTooMany: how many items of the kind (Fault::item_kind) the text holds.
struct TooMany {
  int32_t count = 0;
};

// kNumberTooLarge: whether the digits stand as a count before a unit, which the modern reading
// takes up to 15 digits long (else the scanner's limit holds).
struct NumberTooLarge {
  bool count = false;
};

// kRelativeRange: which sum left the range.
struct RelativeRange {
  bool months = false;  // else the seconds
};

// kNowLocal: the now that has no local time.
struct NowLocal {
  int64_t now = 0;
};

// A month shift from an instant, for a calendar fault that the shift met.
struct ShiftFrom {
  int32_t months = 0;
  int64_t from = 0;
};

// kYear, kMonth, kDay, kClock, kLocalTime, kInstant, kShiftYear: the fields that the conversion
// refused, the instant it formed (kInstant, kLocalTime), whether the text gave the year, and the
// month shift that met the fault, if one did.
struct Calendar {
  CalendarFields fields;
  int64_t formed = 0;
  bool year_given = false;
  bool in_shift = false;
  ShiftFrom shift;  // in_shift
};

// kBeforeEpoch: the fields of an absolute date and time before 1970.
struct BeforeEpoch {
  CalendarFields fields;
};

// A shift whose result was formed but lies outside the range.
struct LeftRange {
  bool left = false;
  int64_t sum = 0;  // the result formed
};

// kResultRange: the relative seconds added (0: the start alone left the range), from what, and
// the sum.
struct ResultRange {
  int32_t seconds = 0;
  int64_t from = 0;
  int64_t sum = 0;
};

// kMonthShift: the months of the shift and its start; the shift left the calendar, or formed a
// result outside the range.
struct MonthShift {
  int32_t months = 0;
  int64_t from = 0;
  LeftRange result;
};

// kWeekdayShift: the weekday moved to, its ordinal, and the start.
struct WeekdayShift {
  int32_t ordinal = 0;
  int32_t weekday = 0;
  int64_t from = 0;
  LeftRange result;
};

// A date as the text wrote it: a calendar date, or a day or a week of its year that the year
// does not have (2023-366, 2020-W54), which no month holds.
struct WrittenDate {
  enum class Form : uint8_t { kCalendar, kYearDay, kWeek };
  Form form = Form::kCalendar;
  int64_t year = 0;
  int32_t month = 0;  // kCalendar
  int32_t day = 0;    // kCalendar: of the month; kYearDay: of the year
};

// kYearRange: the date outside the years 0001..9999, or a shift or an epoch time past every
// date shown (the kind of item in Fault::item_kind).
struct YearRange {
  WrittenDate date;
  bool beyond_dates = false;
};

// kYearDay: the day of the year as written, and the days the year has.
struct YearDay {
  int64_t year = 0;
  int32_t day = 0;
  int32_t days_in_year = 0;
};

// kWeekDate: the week and its day as written, and the weeks the year has.
struct WeekDate {
  int64_t year = 0;
  int32_t week = 0;
  int32_t weekday = 0;
  int32_t weeks_in_year = 0;
};

// kSkippedTime, kRepeatedTime: the wall time, and its zone: the name, which lives as long as the
// process (null for a zone without one), or the process's zone.
struct WallTime {
  CalendarFields fields;
  const char* zone_name = nullptr;
  bool zone_local = false;
};

// kAmbiguous: the readings that warned.
struct Ambiguous {
  Warnings warnings;
};

// kZoneDisagrees: the offset as written, and the one the abbreviation or the zone has there,
// seconds east, when one is known.
struct ZoneDisagrees {
  int32_t written = 0;
  int32_t named = 0;
  bool named_known = false;
};

// kAbbreviationNotInUse: whether an offset stood before it (Fault::other).
struct AbbreviationNotInUse {
  bool after_offset = false;
};

// kAnnotation: why it is refused.
struct Annotation {
  AnnotationFault why = AnnotationFault::kShape;
};

// kUnknownZone: the zone of the options, which names none, rather than a name in the text.
struct UnknownZone {
  bool options_zone = false;
};

// kDayPart: the part of the day, and what leaves it in doubt.
struct DayPartDoubt {
  DayPart part = DayPart::kNone;
  DayPartProblem problem = DayPartProblem::kNoDay;
};

// kWeekdayIsToday: the weekday, which is today's.
struct WeekdayIsToday {
  int32_t weekday = 0;
};

}  // namespace faults

using FaultValues =
    std::variant<std::monostate, faults::Syntax, faults::TooMany, faults::RelativeRange,
                 faults::NowLocal, faults::Calendar, faults::BeforeEpoch, faults::ResultRange,
                 faults::MonthShift, faults::WeekdayShift, faults::YearRange, faults::YearDay,
                 faults::WeekDate, faults::WallTime, faults::Ambiguous, faults::ZoneDisagrees,
                 faults::AbbreviationNotInUse, faults::Annotation, faults::UnknownZone,
                 faults::DayPartDoubt, faults::WeekdayIsToday, faults::NumberTooLarge>;

struct Fault {
  FaultKind kind = FaultKind::kNone;
  Span at;  // the token or the item that the fault concerns
  // The second place that the message names, when there is one (have_other), and the kind of
  // item there: kTooMany: the second item; kSyntax: the item read before, or the one being
  // read; calendar and shift faults: the item that gave the fields or asked for the shift;
  // zone faults: the offset or zone written with it; kDayPart: the part of the day.
  Span other;
  ItemKind item_kind = ItemKind::kClock;
  bool have_other = false;
  FaultValues values;  // the kind's own values, or none

  // The values of the kind, as V holds them: V's defaults when the fault holds other ones.
  template <class V>
  V get() const {
    const V* v = std::get_if<V>(&values);
    return v != nullptr ? *v : V{};
  }
};

}  // namespace morva::detail

#endif  // MORVA_TIME_FAULT_H
