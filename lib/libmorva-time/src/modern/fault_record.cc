// SPDX-License-Identifier: MIT
// The record of a fault in the detail area of a result, and its checked reading.
#include "modern/fault_record.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <variant>

#include "grammar/fault.h"
#include "modern/expectations.h"
#include "morva-time.h"
#include "text/modern_vocabulary.h"

namespace morva::detail {

namespace {

constexpr uint32_t kFaultRecordTag = 0x464c564d;  // "MVLF"
// The version of the layout below: another build with another layout has another version.
constexpr uint32_t kFaultRecordVersion = 5;

struct SpanRecord {
  uint32_t begin;
  uint32_t end;
};

// A fault in fixed widths: its kind and places, and the values of its kind in slots that each
// kind's own values use as its writer and reader below say. Written over zeroed bytes, so that
// the check value is the same for the same fault.
struct FaultRecord {
  uint32_t tag;
  uint32_t version;
  SpanRecord at;
  SpanRecord other;
  SpanRecord last_token;
  int64_t wide[3];
  int32_t narrow[8];
  uint8_t kind;
  uint8_t item_kind;
  uint8_t have_other;
  uint8_t values;  // the index of the kind's values in FaultValues
  uint8_t small[4];
  // kSkippedTime, kRepeatedTime: the zone's name, ended by NUL ("" for none, or for a name too
  // long to keep, which no name of the zone database is).
  char zone_name[48];
  uint64_t check;
};
static_assert(sizeof(FaultRecord) <= sizeof(morva_result::detail), "the record must fit");

// The values that each kind of fault carries.
constexpr std::size_t values_of(FaultKind kind) {
  const auto index = [](auto v) { return FaultValues(v).index(); };
  switch (kind) {
    case FaultKind::kSyntax:
    case FaultKind::kUnknownWord:
      return index(faults::Syntax{});
    case FaultKind::kTooMany:
      return index(faults::TooMany{});
    case FaultKind::kNumberTooLarge:
      return index(faults::NumberTooLarge{});
    case FaultKind::kRelativeRange:
      return index(faults::RelativeRange{});
    case FaultKind::kNowLocal:
      return index(faults::NowLocal{});
    case FaultKind::kYear:
    case FaultKind::kMonth:
    case FaultKind::kDay:
    case FaultKind::kClock:
    case FaultKind::kLocalTime:
    case FaultKind::kInstant:
    case FaultKind::kShiftYear:
      return index(faults::Calendar{});
    case FaultKind::kBeforeEpoch:
      return index(faults::BeforeEpoch{});
    case FaultKind::kResultRange:
      return index(faults::ResultRange{});
    case FaultKind::kMonthShift:
      return index(faults::MonthShift{});
    case FaultKind::kWeekdayShift:
      return index(faults::WeekdayShift{});
    case FaultKind::kYearRange:
      return index(faults::YearRange{});
    case FaultKind::kYearDay:
      return index(faults::YearDay{});
    case FaultKind::kWeekDate:
      return index(faults::WeekDate{});
    case FaultKind::kSkippedTime:
    case FaultKind::kRepeatedTime:
      return index(faults::WallTime{});
    case FaultKind::kAmbiguous:
      return index(faults::Ambiguous{});
    case FaultKind::kZoneDisagrees:
      return index(faults::ZoneDisagrees{});
    case FaultKind::kAbbreviationNotInUse:
      return index(faults::AbbreviationNotInUse{});
    case FaultKind::kAnnotation:
      return index(faults::Annotation{});
    case FaultKind::kUnknownZone:
      return index(faults::UnknownZone{});
    case FaultKind::kDayPart:
      return index(faults::DayPartDoubt{});
    case FaultKind::kWeekdayIsToday:
      return index(faults::WeekdayIsToday{});
    default:
      return index(std::monostate{});
  }
}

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

// A flag read back: 0 or 1 only.
bool flag_of(uint8_t b, bool* out) {
  *out = b != 0;
  return b <= 1;
}

// The fields of a conversion in the record's slots.
void write_fields(const CalendarFields& c, FaultRecord* r) {
  r->wide[0] = c.year;
  r->narrow[0] = c.month;
  r->narrow[1] = c.day;
  r->narrow[2] = c.hour;
  r->narrow[3] = c.minutes;
  r->narrow[4] = c.seconds;
  r->narrow[5] = c.meridian;
  r->narrow[6] = c.zone_minutes;
}

CalendarFields fields_of(const FaultRecord& r) {
  CalendarFields c;
  c.year = r.wide[0];
  c.month = r.narrow[0];
  c.day = r.narrow[1];
  c.hour = r.narrow[2];
  c.minutes = r.narrow[3];
  c.seconds = r.narrow[4];
  c.meridian = r.narrow[5];
  c.zone_minutes = r.narrow[6];
  return c;
}

// Each kind's values into the record's slots.
struct ValuesWriter {
  FaultRecord* r;
  void operator()(const std::monostate&) const {}
  void operator()(const faults::Syntax& v) const {
    r->narrow[0] = v.expected == nullptr ? -1 : expectation_index(v.expected);
    r->narrow[1] = v.token;
    r->last_token = span_record(v.last_token);
    r->small[0] = v.in_comment ? 1 : 0;
    r->small[1] = v.suggest ? 1 : 0;
  }
  void operator()(const faults::TooMany& v) const { r->narrow[0] = v.count; }
  void operator()(const faults::NumberTooLarge& v) const { r->small[0] = v.count ? 1 : 0; }
  void operator()(const faults::RelativeRange& v) const { r->small[0] = v.months ? 1 : 0; }
  void operator()(const faults::NowLocal& v) const { r->wide[0] = v.now; }
  void operator()(const faults::Calendar& v) const {
    write_fields(v.fields, r);
    r->wide[1] = v.formed;
    r->small[0] = v.year_given ? 1 : 0;
    r->small[1] = v.in_shift ? 1 : 0;
    r->narrow[7] = v.shift.months;
    r->wide[2] = v.shift.from;
  }
  void operator()(const faults::BeforeEpoch& v) const { write_fields(v.fields, r); }
  void operator()(const faults::ResultRange& v) const {
    r->narrow[0] = v.seconds;
    r->wide[0] = v.from;
    r->wide[1] = v.sum;
  }
  void operator()(const faults::MonthShift& v) const {
    r->narrow[0] = v.months;
    r->wide[0] = v.from;
    r->small[0] = v.result.left ? 1 : 0;
    r->wide[1] = v.result.sum;
  }
  void operator()(const faults::WeekdayShift& v) const {
    r->narrow[0] = v.ordinal;
    r->narrow[1] = v.weekday;
    r->wide[0] = v.from;
    r->small[0] = v.result.left ? 1 : 0;
    r->wide[1] = v.result.sum;
  }
  void operator()(const faults::YearRange& v) const {
    r->small[0] = static_cast<uint8_t>(v.date.form);
    r->wide[0] = v.date.year;
    r->narrow[0] = v.date.month;
    r->narrow[1] = v.date.day;
    r->small[1] = v.beyond_dates ? 1 : 0;
  }
  void operator()(const faults::YearDay& v) const {
    r->wide[0] = v.year;
    r->narrow[0] = v.day;
    r->narrow[1] = v.days_in_year;
  }
  void operator()(const faults::WeekDate& v) const {
    r->wide[0] = v.year;
    r->narrow[0] = v.week;
    r->narrow[1] = v.weekday;
    r->narrow[2] = v.weeks_in_year;
  }
  void operator()(const faults::WallTime& v) const {
    write_fields(v.fields, r);
    r->small[0] = v.zone_local ? 1 : 0;
    if (v.zone_name != nullptr) {
      const std::size_t n = std::strlen(v.zone_name);
      if (n < sizeof r->zone_name) std::memcpy(r->zone_name, v.zone_name, n);
    }
  }
  void operator()(const faults::Ambiguous& v) const { r->small[0] = v.warnings.bits(); }
  void operator()(const faults::ZoneDisagrees& v) const {
    r->narrow[0] = v.written;
    r->narrow[1] = v.named;
    r->small[0] = v.named_known ? 1 : 0;
  }
  void operator()(const faults::AbbreviationNotInUse& v) const {
    r->small[0] = v.after_offset ? 1 : 0;
  }
  void operator()(const faults::Annotation& v) const { r->small[0] = static_cast<uint8_t>(v.why); }
  void operator()(const faults::UnknownZone& v) const { r->small[0] = v.options_zone ? 1 : 0; }
  void operator()(const faults::DayPartDoubt& v) const {
    r->small[0] = static_cast<uint8_t>(v.part);
    r->small[1] = static_cast<uint8_t>(v.problem);
  }
  void operator()(const faults::WeekdayIsToday& v) const { r->narrow[0] = v.weekday; }
};

// Each kind's values read back from the record's slots: false when a flag, an enumeration, a
// set of warnings or a table index names nothing this build has. `detail` is where the result
// keeps the record, which a zone's name is read from.
struct ValuesReader {
  const FaultRecord& r;
  const unsigned char* detail;
  bool operator()(std::monostate&) const { return true; }
  bool operator()(faults::Syntax& v) const {
    // A syntax fault is named from its rule's expectation, which it must have.
    if (r.narrow[0] < 0 || r.narrow[0] >= static_cast<int32_t>(kModernExpectationCount))
      return false;
    v.expected = kModernExpectations[r.narrow[0]];
    v.token = r.narrow[1];
    return span_of(r.last_token, &v.last_token) && flag_of(r.small[0], &v.in_comment) &&
           flag_of(r.small[1], &v.suggest);
  }
  bool operator()(faults::TooMany& v) const {
    v.count = r.narrow[0];
    return true;
  }
  bool operator()(faults::NumberTooLarge& v) const { return flag_of(r.small[0], &v.count); }
  bool operator()(faults::RelativeRange& v) const { return flag_of(r.small[0], &v.months); }
  bool operator()(faults::NowLocal& v) const {
    v.now = r.wide[0];
    return true;
  }
  bool operator()(faults::Calendar& v) const {
    v.fields = fields_of(r);
    v.formed = r.wide[1];
    v.shift = {r.narrow[7], r.wide[2]};
    return flag_of(r.small[0], &v.year_given) && flag_of(r.small[1], &v.in_shift);
  }
  bool operator()(faults::BeforeEpoch& v) const {
    v.fields = fields_of(r);
    return true;
  }
  bool operator()(faults::ResultRange& v) const {
    v = {r.narrow[0], r.wide[0], r.wide[1]};
    return true;
  }
  bool operator()(faults::MonthShift& v) const {
    v = {r.narrow[0], r.wide[0], {false, r.wide[1]}};
    return flag_of(r.small[0], &v.result.left);
  }
  bool operator()(faults::WeekdayShift& v) const {
    v = {r.narrow[0], r.narrow[1], r.wide[0], {false, r.wide[1]}};
    return flag_of(r.small[0], &v.result.left);
  }
  bool operator()(faults::YearRange& v) const {
    if (r.small[0] > static_cast<uint8_t>(faults::WrittenDate::Form::kWeek)) return false;
    v.date = {static_cast<faults::WrittenDate::Form>(r.small[0]), r.wide[0], r.narrow[0],
              r.narrow[1]};
    return flag_of(r.small[1], &v.beyond_dates);
  }
  bool operator()(faults::YearDay& v) const {
    v = {r.wide[0], r.narrow[0], r.narrow[1]};
    return true;
  }
  bool operator()(faults::WeekDate& v) const {
    v = {r.wide[0], r.narrow[0], r.narrow[1], r.narrow[2]};
    return true;
  }
  bool operator()(faults::WallTime& v) const {
    v.fields = fields_of(r);
    if (r.zone_name[sizeof r.zone_name - 1] != '\0') return false;
    // The name is read where the result keeps it, which outlives the fault read back.
    if (r.zone_name[0] != '\0')
      v.zone_name = reinterpret_cast<const char*>(detail) + offsetof(FaultRecord, zone_name);
    return flag_of(r.small[0], &v.zone_local);
  }
  bool operator()(faults::Ambiguous& v) const {
    return Warnings::from_bits(r.small[0], &v.warnings);
  }
  bool operator()(faults::ZoneDisagrees& v) const {
    v = {r.narrow[0], r.narrow[1], false};
    return flag_of(r.small[0], &v.named_known);
  }
  bool operator()(faults::AbbreviationNotInUse& v) const {
    return flag_of(r.small[0], &v.after_offset);
  }
  bool operator()(faults::Annotation& v) const {
    if (r.small[0] > static_cast<uint8_t>(AnnotationFault::kSecondZone)) return false;
    v.why = static_cast<AnnotationFault>(r.small[0]);
    return true;
  }
  bool operator()(faults::UnknownZone& v) const { return flag_of(r.small[0], &v.options_zone); }
  bool operator()(faults::DayPartDoubt& v) const {
    if (r.small[0] > static_cast<uint8_t>(DayPart::kNight) ||
        r.small[1] > static_cast<uint8_t>(DayPartProblem::kHourInDoubt))
      return false;
    v = {static_cast<DayPart>(r.small[0]), static_cast<DayPartProblem>(r.small[1])};
    return true;
  }
  bool operator()(faults::WeekdayIsToday& v) const {
    v.weekday = r.narrow[0];
    return true;
  }
};

// The values of the kind whose index the record holds, with their defaults, to be read into.
template <std::size_t... I>
void emplace_values(std::size_t index, FaultValues* out, std::index_sequence<I...>) {
  (void)((index == I ? (out->emplace<I>(), true) : false) || ...);
}

bool read_values(const FaultRecord& r, const unsigned char* detail, FaultValues* out) {
  if (r.values >= std::variant_size_v<FaultValues>) return false;
  emplace_values(r.values, out, std::make_index_sequence<std::variant_size_v<FaultValues>>());
  return std::visit(ValuesReader{r, detail}, *out);
}

}  // namespace

void write_fault_record(const Fault& f, morva_result* result) {
  FaultRecord r;
  std::memset(&r, 0, sizeof r);
  r.tag = kFaultRecordTag;
  r.version = kFaultRecordVersion;
  r.at = span_record(f.at);
  r.other = span_record(f.other);
  r.kind = static_cast<uint8_t>(f.kind);
  r.item_kind = static_cast<uint8_t>(f.item_kind);
  r.have_other = f.have_other ? 1 : 0;
  r.values = static_cast<uint8_t>(f.values.index());
  std::visit(ValuesWriter{&r}, f.values);
  r.check = check_of(r, *result);
  std::memcpy(result->detail, &r, sizeof r);
}

bool read_fault_record(const morva_result& result, Fault* f) {
  FaultRecord r;
  std::memcpy(&r, result.detail, sizeof r);
  if (r.tag != kFaultRecordTag || r.version != kFaultRecordVersion ||
      r.check != check_of(r, result))
    return false;
  if (r.kind > static_cast<uint8_t>(kLastFaultKind) ||
      r.item_kind > static_cast<uint8_t>(ItemKind::kFiller) || r.have_other > 1)
    return false;
  Fault out;
  out.kind = static_cast<FaultKind>(r.kind);
  // Each kind carries its own values and no other.
  if (r.values != values_of(out.kind) || !span_of(r.at, &out.at) || !span_of(r.other, &out.other) ||
      !read_values(r, reinterpret_cast<const unsigned char*>(result.detail), &out.values))
    return false;
  out.item_kind = static_cast<ItemKind>(r.item_kind);
  out.have_other = r.have_other != 0;
  *f = out;
  return true;
}

}  // namespace morva::detail
