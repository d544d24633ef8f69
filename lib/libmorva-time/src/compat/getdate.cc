// SPDX-License-Identifier: MIT
// The compatible reading of one expression: seed the parse from "now" and the local zone, run
// the grammar, then turn what it collected into one time value, recording the first fault met
// on the way.
#include "compat/getdate.h"

#include <cstdint>
#include <ctime>

#include "compat/calendar.h"
#include "compat/compat_parse.h"
#include "compat/mail_date.h"
#include "compat/parse_state.h"
#include "compat/plain_timestamp.h"
#include "compat/time_range.h"
#include "grammar/parse.h"

namespace morva::detail {

namespace {

// The fields that a parse takes from "now" unless the text gives them: the local date, and the
// local zone's standard offset. Only the fields that the grammar has not written are filled.
void seed_from_now(CompatParse& p, int64_t now, const std::tm& local_now) {
  ParseState& s = p.s;
  if ((s.given & kGivenYear) == 0) s.year = local_now.tm_year;
  if ((s.given & kGivenMonth) == 0) s.month = local_now.tm_mon + 1;
  if ((s.given & kGivenDay) == 0) s.day = local_now.tm_mday;
  if ((s.given & kGivenZone) == 0) s.zone_minutes = p.local.standard_minutes_west(now, local_now);
}

// Sets the fields of a new parse, whose state starts at zero, that do not start at zero.
void seed(ParseState& s) {
  s.dst_mode = DSTMODE_MAYBE;
  s.meridian = MERIDIAN_24H;
}

// A second item of a kind that may occur once; the kinds are judged in this order.
bool refuse_too_many(CompatParse& p) {
  const ParseState& s = p.s;
  // The counts are never negative, so all four are at most 1 when no bit above the lowest is
  // set in any of them.
  if (((s.time_items | s.zone_items | s.date_items | s.weekday_items) & ~int32_t{1}) == 0)
      [[likely]]
    return false;
  const struct {
    int32_t count;
    ItemSpans CompatParse::*spans;
    ItemKind kind;
  } kinds[] = {{s.time_items, &CompatParse::clocks, ItemKind::kClock},
               {s.zone_items, &CompatParse::zones, ItemKind::kZone},
               {s.date_items, &CompatParse::dates, ItemKind::kDate},
               {s.weekday_items, &CompatParse::weekdays, ItemKind::kWeekday}};
  for (const auto& k : kinds) {
    if (k.count <= 1) continue;
    fail_with(p, [&] {
      const ItemSpans& spans = p.*k.spans;
      Fault f;
      f.kind = FaultKind::kTooMany;
      f.item_kind = k.kind;
      f.values = faults::TooMany{k.count};
      f.at = spans.first;
      f.other = spans.second;
      f.have_other = true;
      return f;
    });
    return true;
  }
  return false;
}

// The item that gave the fields of the start: the date, else the clock time or the weekday.
void name_start_item(const CompatParse& p, Fault* f) {
  const struct {
    const ItemSpans& spans;
    ItemKind kind;
  } order[] = {
      {p.dates, ItemKind::kDate}, {p.clocks, ItemKind::kClock}, {p.weekdays, ItemKind::kWeekday}};
  for (const auto& o : order) {
    if (!o.spans.first.valid()) continue;
    f->other = o.spans.first;
    f->item_kind = o.kind;
    f->have_other = true;
    return;
  }
}

void emit_shift(CompatParse& p, ShiftKind kind, int32_t before, int32_t offset, int32_t after,
                bool offset_ok) {
  if (p.events == nullptr) [[likely]]
    return;
  ShiftEvent e{kind, before, offset, after, !offset_ok || (after == -1 && p.failed != 0)};
  p.events->shift(e);
}

// Adds a shift through the failure latch: -1 once the parse has failed, and -1 with a fault
// of the shift's own (made by `why` from the result formed) when the sum leaves the range of
// results.
template <typename MakeFault>
int32_t add_shift(CompatParse& p, int32_t before, int32_t offset, const MakeFault& why) {
  bool out_of_range = false;
  const int32_t after = checked_time_sum(p, before, offset, 1, &out_of_range);
  if (out_of_range) [[unlikely]] {
    fail_with(p, [&] { return why(faults::LeftRange{true, int64_t{before} + offset}); });
  }
  return after;
}

// The month shift of the relative items, from `before`.
int32_t shift_by_months(CompatParse& p, int32_t before, bool zone_given) {
  const ParseState& s = p.s;
  // The target of a month shift is read in the zone that the rest of the parse reads local
  // wall times in; a zone that the text named does not apply to start's local wall clock.
  std::tm start_tm{};
  const int32_t target_zone = !zone_given ? s.zone_minutes
                              : p.local.to_local(before, &start_tm)
                                  ? p.local.standard_minutes_west(before, start_tm)
                                  : s.zone_minutes;
  const MonthShift m = month_shift(before, s.rel_months, target_zone, p.local);
  const auto months_fault = [&](const faults::LeftRange& result) {
    Fault f;
    f.kind = FaultKind::kMonthShift;
    f.other = p.first_month_item;
    f.item_kind = ItemKind::kRelative;
    f.have_other = p.first_month_item.valid();
    if (m.fault != FaultKind::kNone) {
      // The target's calendar conversion refused its fields.
      f.kind = m.fault;
      f.values = faults::Calendar{m.fields, m.formed, true, true, {s.rel_months, before}};
    } else {
      f.values = faults::MonthShift{s.rel_months, before, result};
    }
    return f;
  };
  if (!m.ok) fail_with(p, [&] { return months_fault({}); });
  const int32_t after = add_shift(p, before, m.seconds, months_fault);
  emit_shift(p, ShiftKind::kMonths, before, m.seconds, after, m.ok);
  return after;
}

int32_t finish(CompatParse& p, int64_t now64, std::tm& local_now, bool have_now) {
  ParseState& s = p.s;
  const auto now = static_cast<int32_t>(now64);
  // An explaining parse shows the grammar's every step, so only an ordinary one may skip it.
  const bool read_whole =
      p.events == nullptr && ((may_be_plain_timestamp(p.text) && read_plain_timestamp(p)) ||
                              (may_be_mail_date(p.text) && read_mail_date(p)));
  if (!read_whole && parse_expression(p) != 0) return -1;
  if (refuse_too_many(p)) return -1;
  if (p.failed) return -1;

  // Now is converted only when the parse reads a value seeded from it: the date and zone of a
  // clock time or a date without them, the start of today, or the zone that a month shift reads
  // its target in. "+2 hours", "3 weeks ago" or a whole date with its zone read none.
  const bool has_fields = s.date_items || s.time_items || s.weekday_items;
  const bool zone_given = (s.given & kGivenZone) != 0;
  const bool reads_now = has_fields ? (s.given & kGivenAll) != kGivenAll
                                    : !s.relative_items || (s.rel_months != 0 && !zone_given);
  if (!have_now && reads_now) {
    // Only the zone of now is read when the text gave the date (a clock time with a date, or
    // the month shift's zone): its offset, without the calendar.
    const uint32_t date_bits = kGivenYear | kGivenMonth | kGivenDay;
    const bool reads_date = !has_fields ? !s.relative_items : (s.given & date_bits) != date_bits;
    int32_t offset = 0;
    bool isdst = false;
    const bool converted =
        reads_date ? p.local.to_local(now, &local_now) : p.local.offset_at(now, &offset, &isdst);
    if (!converted) {
      Fault f;
      f.kind = FaultKind::kNowLocal;
      f.values = faults::NowLocal{now};
      fail(p, f);
      return -1;
    }
    if (reads_date)
      seed_from_now(p, now, local_now);
    else if (!zone_given)
      s.zone_minutes = p.local.standard_minutes_west(now, offset, isdst);
  }

  int32_t start = 0;
  if (has_fields) {
    const DateTimeFields fields{s.month, s.day, s.year, s.hour, s.minutes, s.seconds, s.meridian};
    const Conversion c = calendar_to_time(fields, s.dst_mode, s.zone_minutes, p.local);
    start = c.fault == FaultKind::kNone ? c.instant : -1;
    if (c.fault != FaultKind::kNone) {
      fail_with(p, [&] {
        Fault f;
        f.kind = c.fault;
        faults::Calendar values;
        values.fields = seen_fields(fields, s.zone_minutes);
        values.formed = c.formed;
        values.year_given = (s.given & kGivenYear) != 0;
        f.values = values;
        if (c.fault == FaultKind::kClock) {
          f.other = p.clocks.first;
          f.item_kind = ItemKind::kClock;
          f.have_other = true;
        } else {
          name_start_item(p, &f);
        }
        return f;
      });
    } else if (start < 0) {
      fail_with(p, [&] {
        Fault f;
        f.kind = FaultKind::kBeforeEpoch;
        f.values = faults::BeforeEpoch{seen_fields(fields, s.zone_minutes)};
        name_start_item(p, &f);
        return f;
      });
    }
    if (p.events != nullptr) [[unlikely]] {
      StartEvent e{StartKind::kFields,
                   seen_fields(fields, s.zone_minutes),
                   hour_24(s.hour, s.meridian),
                   s.dst_mode,
                   start,
                   start >= 0};
      p.events->start(e);
    }
    if (start < 0) return -1;
  } else if (s.relative_items) {
    start = now;
  } else {
    // The start of the current local day by the wall clock.
    const int64_t day_start =
        now64 - local_now.tm_sec - (int64_t{local_now.tm_hour} * 60 + local_now.tm_min) * 60;
    if (day_start < kInt32Min) {
      Fault f;
      f.kind = FaultKind::kTodayRange;
      fail(p, f);
      return -1;
    }
    start = static_cast<int32_t>(day_start);
  }
  if (!has_fields && p.events != nullptr) [[unlikely]] {
    StartEvent e{
        s.relative_items ? StartKind::kNow : StartKind::kToday, {}, 0, s.dst_mode, start, true};
    p.events->start(e);
  }

  // Seconds first, then months counted from that instant, then the weekday counted from the
  // instant that includes both; once the latch is set every sum yields -1. The faults of the
  // shifts are made only when one fails.
  const auto seconds_fault = [&](const faults::LeftRange& result) {
    Fault f;
    f.kind = FaultKind::kResultRange;
    f.values = faults::ResultRange{s.rel_seconds, start, result.sum};
    return f;
  };
  int32_t total = add_shift(p, start, s.rel_seconds, seconds_fault);
  emit_shift(p, ShiftKind::kSeconds, start, s.rel_seconds, total, true);

  if (s.rel_months != 0) total = shift_by_months(p, total, zone_given);

  if (s.weekday_items && !s.date_items) {
    const int32_t before_weekday = total;
    const Offset w = relative_weekday(total, s.weekday_ordinal, s.weekday, p.local);
    const auto weekday_fault = [&](const faults::LeftRange& result) {
      Fault f;
      f.kind = FaultKind::kWeekdayShift;
      f.values =
          faults::WeekdayShift{s.weekday_ordinal, s.weekday, int64_t{before_weekday}, result};
      f.other = p.weekdays.first;
      f.item_kind = ItemKind::kWeekday;
      f.have_other = true;
      return f;
    };
    if (!w.ok) fail_with(p, [&] { return weekday_fault({}); });
    total = add_shift(p, total, w.seconds, weekday_fault);
    emit_shift(p, ShiftKind::kWeekday, before_weekday, w.seconds, total, w.ok);
  }
  if (p.failed) return -1;
  return total == -1 ? 0 : total;
}

}  // namespace

int32_t getdate_parse(CompatParse& p, int64_t now) {
  if (p.text == nullptr || !fits_int32(now)) return -1;
  ParseState& s = p.s;

  // An explaining parse shows the seeded fields as its items change them, so it seeds them
  // before the parse; an ordinary one only once it knows that it reads them.
  std::tm local_now{};
  const bool seed_first = p.events != nullptr;
  seed(s);
  if (seed_first) {
    if (!p.local.to_local(now, &local_now)) {
      Fault f;
      f.kind = FaultKind::kNowLocal;
      f.values = faults::NowLocal{now};
      fail(p, f);
      return -1;
    }
    seed_from_now(p, now, local_now);
  }
  // The read position still points into the caller's text: the record that outlives the call
  // is written without it (keep_for_yyparse).
  return finish(p, now, local_now, seed_first);
}

}  // namespace morva::detail
