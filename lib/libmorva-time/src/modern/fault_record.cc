// SPDX-License-Identifier: MIT
// The record of a fault in the detail area of a result, and its checked reading.
#include "modern/fault_record.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "grammar/fault.h"
#include "modern/expectations.h"
#include "morva-time.h"
#include "text/modern_vocabulary.h"

namespace morva::detail {

namespace {

constexpr uint32_t kFaultRecordTag = 0x464c564d;  // "MVLF"
// The version of the layout below: another build with another layout has another version.
constexpr uint32_t kFaultRecordVersion = 3;

struct SpanRecord {
  uint32_t begin;
  uint32_t end;
};

// Every value of a Fault, in fixed widths; written over zeroed bytes, so that the check value
// is the same for the same fault.
struct FaultRecord {
  uint32_t tag;
  uint32_t version;
  int64_t year;
  int64_t instant;
  int64_t before;
  SpanRecord at;
  SpanRecord other;
  SpanRecord other_token;
  int32_t expected;  // index into kModernExpectations, or -1
  int32_t token;
  int32_t count;
  int32_t shift_count;
  int32_t ordinal;
  int32_t weekday;
  int32_t year_length;
  int32_t week;
  int32_t week_day;
  uint32_t warnings;
  int32_t month;
  int32_t day;
  int32_t hour;
  int32_t minutes;
  int32_t seconds;
  int32_t meridian;
  int32_t zone_minutes;
  int32_t offset_written;
  int32_t offset_named;
  uint8_t kind;
  uint8_t item_kind;
  uint16_t flags;
  uint8_t annotation;
  uint8_t day_part;
  uint8_t part_problem;
  // kSkippedTime, kRepeatedTime: the zone's name, ended by NUL ("" for none, or for a name too
  // long to keep, which no name of the zone database is).
  char zone_name[48];
  uint64_t check;
};
static_assert(sizeof(FaultRecord) <= sizeof(morva_result::detail), "the record must fit");

enum Flag : uint16_t {
  kHaveOther = 1u << 0,
  kInComment = 1u << 1,
  kMonths = 1u << 2,
  kYearGiven = 1u << 3,
  kInShift = 1u << 4,
  kLeftRange = 1u << 5,
  kSuggest = 1u << 6,
  kBeyondDates = 1u << 7,
  kHaveOffsetNamed = 1u << 8,
  kOffsetGiven = 1u << 9,
  kZoneLocal = 1u << 10,
  kOptionsZone = 1u << 11,
  kAllFlags = (1u << 12) - 1,
};

// A mix of the record's bytes before the check and of the result's fields that the record
// explains, so that a record beside another result's fields, or altered, is not taken.
uint64_t check_of(const FaultRecord& r, const morva_result& result) {
  unsigned char bytes[offsetof(FaultRecord, check)];
  std::memcpy(bytes, &r, sizeof bytes);
  uint64_t h = 0x6d6f7276612d666cu;
  const auto mix = [&h](uint64_t w) {
    h = (h ^ w) * 0x9e3779b97f4a7c15u;
    h ^= h >> 29;
  };
  for (std::size_t i = 0; i + 8 <= sizeof bytes; i += 8) {
    uint64_t w = 0;
    std::memcpy(&w, bytes + i, 8);
    mix(w);
  }
  mix(static_cast<uint32_t>(result.error) | uint64_t{static_cast<uint32_t>(result.error_column)}
                                                << 32);
  mix(static_cast<uint32_t>(result.error_length));
  return h;
}
static_assert(offsetof(FaultRecord, check) % 8 == 0, "the check mixes whole words");

int32_t expectation_index(const Expectation* e) {
  for (std::size_t i = 0; i < kModernExpectationCount; ++i)
    if (kModernExpectations[i] == e) return static_cast<int32_t>(i);
  return -1;
}

SpanRecord span_record(Span s) {
  // Spans of a text longer than 4 GiB are kept as none: its faults are named without a place.
  if (s.end > UINT32_MAX) return {0, 0};
  return {static_cast<uint32_t>(s.begin), static_cast<uint32_t>(s.end)};
}

// A span read back, which never runs backwards.
bool span_of(SpanRecord r, Span* out) {
  if (r.begin > r.end) return false;
  *out = {r.begin, r.end};
  return true;
}

}  // namespace

void write_fault_record(const Fault& f, morva_result* result) {
  FaultRecord r;
  std::memset(&r, 0, sizeof r);
  r.tag = kFaultRecordTag;
  r.version = kFaultRecordVersion;
  r.year = f.fields.year;
  r.instant = f.instant;
  r.before = f.before;
  r.at = span_record(f.at);
  r.other = span_record(f.other);
  r.other_token = span_record(f.other_token);
  r.expected = f.expected == nullptr ? -1 : expectation_index(f.expected);
  r.token = f.token;
  r.count = f.count;
  r.shift_count = f.shift_count;
  r.ordinal = f.ordinal;
  r.weekday = f.weekday;
  r.year_length = f.year_length;
  r.week = f.week;
  r.week_day = f.week_day;
  r.warnings = f.warnings;
  r.month = f.fields.month;
  r.day = f.fields.day;
  r.hour = f.fields.hour;
  r.minutes = f.fields.minutes;
  r.seconds = f.fields.seconds;
  r.meridian = f.fields.meridian;
  r.zone_minutes = f.fields.zone_minutes;
  r.offset_written = f.offset_written;
  r.offset_named = f.offset_named;
  r.annotation = static_cast<uint8_t>(f.annotation);
  r.kind = static_cast<uint8_t>(f.kind);
  r.item_kind = static_cast<uint8_t>(f.item_kind);
  r.flags = static_cast<uint16_t>(
      (f.have_other ? kHaveOther : 0) | (f.in_comment ? kInComment : 0) | (f.months ? kMonths : 0) |
      (f.year_given ? kYearGiven : 0) | (f.in_shift ? kInShift : 0) |
      (f.left_range ? kLeftRange : 0) | (f.suggest ? kSuggest : 0) |
      (f.beyond_dates ? kBeyondDates : 0) | (f.have_offset_named ? kHaveOffsetNamed : 0) |
      (f.offset_given ? kOffsetGiven : 0) | (f.zone_local ? kZoneLocal : 0) |
      (f.options_zone ? kOptionsZone : 0));
  r.day_part = f.day_part;
  r.part_problem = static_cast<uint8_t>(f.part_problem);
  if (f.zone_name != nullptr) {
    const std::size_t n = std::strlen(f.zone_name);
    if (n < sizeof r.zone_name) std::memcpy(r.zone_name, f.zone_name, n);
  }
  r.check = check_of(r, *result);
  std::memcpy(result->detail, &r, sizeof r);
}

bool read_fault_record(const morva_result& result, Fault* f) {
  FaultRecord r;
  std::memcpy(&r, result.detail, sizeof r);
  if (r.tag != kFaultRecordTag || r.version != kFaultRecordVersion ||
      r.check != check_of(r, result))
    return false;
  if (r.kind > static_cast<uint8_t>(FaultKind::kWeekdayIsToday) ||
      r.day_part > static_cast<uint8_t>(DayPart::kNight) ||
      r.part_problem > static_cast<uint8_t>(DayPartProblem::kHourInDoubt) ||
      r.zone_name[sizeof r.zone_name - 1] != '\0' ||
      r.annotation > static_cast<uint8_t>(AnnotationFault::kSecondZone) ||
      r.item_kind > static_cast<uint8_t>(ItemKind::kFiller) || (r.flags & ~kAllFlags) != 0 ||
      r.expected < -1 || r.expected >= static_cast<int32_t>(kModernExpectationCount))
    return false;
  Fault out;
  if (!span_of(r.at, &out.at) || !span_of(r.other, &out.other) ||
      !span_of(r.other_token, &out.other_token))
    return false;
  out.expected = r.expected < 0 ? nullptr : kModernExpectations[r.expected];
  out.kind = static_cast<FaultKind>(r.kind);
  // A syntax fault is named from its rule's expectation, which it must have.
  if (out.kind == FaultKind::kSyntax && out.expected == nullptr) return false;
  out.item_kind = static_cast<ItemKind>(r.item_kind);
  out.fields.year = r.year;
  out.fields.month = r.month;
  out.fields.day = r.day;
  out.fields.hour = r.hour;
  out.fields.minutes = r.minutes;
  out.fields.seconds = r.seconds;
  out.fields.meridian = r.meridian;
  out.fields.zone_minutes = r.zone_minutes;
  out.instant = r.instant;
  out.before = r.before;
  out.token = r.token;
  out.count = r.count;
  out.shift_count = r.shift_count;
  out.ordinal = r.ordinal;
  out.weekday = r.weekday;
  out.year_length = r.year_length;
  out.week = r.week;
  out.week_day = r.week_day;
  out.warnings = r.warnings;
  out.have_other = (r.flags & kHaveOther) != 0;
  out.in_comment = (r.flags & kInComment) != 0;
  out.months = (r.flags & kMonths) != 0;
  out.year_given = (r.flags & kYearGiven) != 0;
  out.in_shift = (r.flags & kInShift) != 0;
  out.left_range = (r.flags & kLeftRange) != 0;
  out.suggest = (r.flags & kSuggest) != 0;
  out.beyond_dates = (r.flags & kBeyondDates) != 0;
  out.have_offset_named = (r.flags & kHaveOffsetNamed) != 0;
  out.offset_given = (r.flags & kOffsetGiven) != 0;
  out.offset_written = r.offset_written;
  out.offset_named = r.offset_named;
  out.annotation = static_cast<AnnotationFault>(r.annotation);
  out.zone_local = (r.flags & kZoneLocal) != 0;
  out.options_zone = (r.flags & kOptionsZone) != 0;
  out.day_part = r.day_part;
  out.part_problem = static_cast<DayPartProblem>(r.part_problem);
  // The name is read where the result keeps it, which outlives the fault read back.
  if (r.zone_name[0] != '\0')
    out.zone_name = reinterpret_cast<const char*>(result.detail) + offsetof(FaultRecord, zone_name);
  *f = out;
  return true;
}

}  // namespace morva::detail
