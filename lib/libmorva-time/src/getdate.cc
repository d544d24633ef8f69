// SPDX-License-Identifier: MIT
// The parse state, the failure latch, the checked sums and the entry point morva_getdate:
// seed the state from the clock and the local zone, run the grammar, then turn what it
// collected into one time value.
#include <cstdint>
#include <ctime>
#include <limits>

#include "local_time_cache.h"
#include "morva-time.h"
#include "parse_state.h"
#include "trace.h"

namespace morva::detail {

constinit thread_local ParseState parse_state{};

int parse_fail(const char* /*message*/) {
  parse_state.failed = 1;
  return 0;
}

int out_of_time_range(int64_t v) {
  // One unsigned comparison covers both ends: v + 2147483647 must be 0 .. 4294967293.
  return static_cast<uint64_t>(v) + uint64_t{2147483647} > uint64_t{4294967293} ? 1 : 0;
}

ParseContext current_parse_context() {
  return {parse_state, active_trace, CharClasses::current(), local_time_cache};
}

int32_t time_sum_checked(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  return time_sum_checked(parse_state, a, b, c, d, e);
}

int32_t time_sum_checked(ParseState& ps, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  if (ps.failed) return -1;
  // The parser passes small units and scales as d and e, so the product stays well inside
  // 64 bits; it is checked all the same, so that no caller can reach an overflow.
  const int64_t cd = int64_t{c} * d;
  int64_t cde = 0;
  if (__builtin_mul_overflow(cd, int64_t{e}, &cde)) {
    parse_fail(ps, "Invalid number");
    return -1;
  }
  const int64_t s = int64_t{a} + b + cde;
  if (out_of_time_range(s)) {
    parse_fail(ps, "Invalid number");
    return -1;
  }
  return static_cast<int32_t>(s);
}

bool local_tm(int64_t t, std::tm* out) { return local_tm(local_time_cache, t, out); }

bool utc_tm(int64_t t, std::tm* out) {
  const std::time_t tt = static_cast<std::time_t>(t);
  return gmtime_r(&tt, out) != nullptr;
}

namespace {

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// The fields that a parse takes from "now" unless the text gives them: the local date, and the
// local zone's standard offset. Only the fields that the grammar has not written are filled.
void seed_from_now(ParseState& ps, const std::tm& local_now) {
  if ((ps.given & kGivenYear) == 0) ps.year = local_now.tm_year;
  if ((ps.given & kGivenMonth) == 0) ps.month = local_now.tm_mon + 1;
  if ((ps.given & kGivenDay) == 0) ps.day = local_now.tm_mday;
  if ((ps.given & kGivenZone) == 0) ps.zone_minutes = standard_zone_minutes(local_now);
}

// Clears the parse state for a new text, all but the fields seeded from "now".
void seed(ParseState& ps, const char* text) {
  ps.input = text;
  ps.given = 0;
  ps.dst_mode = DSTMODE_MAYBE;
  ps.hour = 0;
  ps.minutes = 0;
  ps.seconds = 0;
  ps.meridian = MERIDIAN_24H;
  ps.rel_seconds = 0;
  ps.rel_months = 0;
  ps.failed = 0;
  ps.date_items = 0;
  ps.weekday_items = 0;
  ps.relative_items = 0;
  ps.time_items = 0;
  ps.zone_items = 0;
}

// `local_now` is the local conversion of now when `have_now`; otherwise the conversion is made
// here, and only when the parse reads a value seeded from it. A relative expression ("+2
// hours", "3 weeks ago") or a whole date with its zone reads none, and costs no conversion.
int32_t finish(ParseContext& ctx, int32_t now32, std::tm& local_now, bool have_now) {
  ParseState& ps = ctx.ps;
  Trace* const trace = ctx.trace;
  if (parse_expression(ctx) != 0) return -1;
  if (ps.time_items > 1 || ps.zone_items > 1 || ps.date_items > 1 || ps.weekday_items > 1)
    return -1;
  if (ps.failed) return -1;

  const bool has_fields = ps.date_items || ps.time_items || ps.weekday_items;
  if (!have_now && (has_fields ? (ps.given & kGivenAll) != kGivenAll : !ps.relative_items)) {
    if (!local_tm(ctx.cache, now32, &local_now)) return -1;
    seed_from_now(ps, local_now);
  }

  int32_t start = 0;
  if (has_fields) {
    start = calendar_to_time(ctx, ps.month, ps.day, ps.year, ps.hour, ps.minutes, ps.seconds,
                             ps.meridian, ps.dst_mode);
    note_start(trace, start);
    if (start < 0) return -1;
  } else if (ps.relative_items) {
    start = now32;
  } else {
    // The start of the current local day by the wall clock.
    const int64_t day_start = int64_t{now32} - local_now.tm_sec -
                              (int64_t{local_now.tm_hour} * 60 + local_now.tm_min) * 60;
    if (day_start < kInt32Min) {
      parse_fail(ps, "Invalid number");
      return -1;
    }
    start = static_cast<int32_t>(day_start);
  }

  // Seconds first, then months counted from that instant, then the weekday counted from the
  // instant that includes both; once the latch is set every sum yields -1.
  int32_t total = time_sum_checked(ps, start, ps.rel_seconds, 0, 0, 0);
  note_shift(trace, Shift::kSeconds, start, ps.rel_seconds, total);
  const int32_t before_months = total;
  const int32_t month_offset = month_shift(ctx, total, ps.rel_months);
  total = time_sum_checked(ps, total, month_offset, 0, 0, 0);
  note_shift(trace, Shift::kMonths, before_months, month_offset, total);
  if (ps.weekday_items && !ps.date_items) {
    const int32_t before_weekday = total;
    const int32_t weekday_offset = relative_weekday(ctx, total, ps.weekday_ordinal, ps.weekday);
    total = time_sum_checked(ps, total, weekday_offset, 0, 0, 0);
    note_shift(trace, Shift::kWeekday, before_weekday, weekday_offset, total);
  }
  if (ps.failed) return -1;
  return total == -1 ? 0 : total;
}

}  // namespace

int32_t getdate_at(const char* text, int64_t now) {
  if (text == nullptr || now < kInt32Min || now > kInt32Max) return -1;
  const auto now32 = static_cast<int32_t>(now);
  ParseContext ctx = current_parse_context();
  const LocalTimeScope local_time_scope(ctx.cache);
  ParseState& ps = ctx.ps;

  // An explaining parse shows the seeded fields as its items change them, so it seeds them
  // before the parse; an ordinary one only once it knows that it reads them.
  std::tm local_now;
  const bool seed_first = ctx.trace != nullptr;
  if (seed_first) {
    ps.input = text;
    if (!local_tm(ctx.cache, now32, &local_now)) {
      ps.input = nullptr;
      return -1;
    }
    ps.given = 0;
    seed_from_now(ps, local_now);
  }
  seed(ps, text);
  const int32_t result = finish(ctx, now32, local_now, seed_first);
  // The text belongs to the caller: keep no pointer into it once the call returns.
  ps.input = nullptr;
  return result;
}

}  // namespace morva::detail

// Each exported call looks at the zone setting once, so that a change of TZ between calls is
// seen (the local-time cache has the platform look the zone up before the call's first
// conversion); every conversion is a reentrant one.
extern "C" int32_t morva_getdate(const char* text) {
  return morva::detail::getdate_at(text, static_cast<int64_t>(std::time(nullptr)));
}

extern "C" int32_t morva_getdate_at(const char* text, time_t now) {
  return morva::detail::getdate_at(text, static_cast<int64_t>(now));
}
