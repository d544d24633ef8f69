// SPDX-License-Identifier: MIT
// Working a POSIX rule out into a table: glibc judges an instant by the two changes of its own
// UTC year, so within a year the rule can change only at the year's start and at those two
// changes; every year of the table is cut at these points and judged there exactly as the
// rule is judged at any instant.
#include "zone/rule_table.h"

#include <cstdint>

#include "civil/civil.h"
#include "zone/posix_rule.h"
#include "zone/zone.h"

namespace morva::detail {

int64_t utc_year_start(int64_t year) { return days_from_civil(year, 1, 1) * kSecondsPerDay; }

bool rule_never_daylight(const PosixRule& rule) {
  const PosixHalf& a = rule.half[0];
  const PosixHalf& b = rule.half[1];
  // posix_change is the day's instant, which depends on the day fields alone, less the offset
  // plus the time: equal day fields and equal (time - offset) give the same instant.
  return a.day_kind == b.day_kind && a.day == b.day && a.month == b.month && a.week == b.week &&
         int64_t{a.time} - a.offset == int64_t{b.time} - b.offset;
}

namespace {

// Calls emit(instant, daylight) at `from` and wherever the rule's half changes after it,
// through `last_year`.
template <typename Emit>
void walk(const PosixRule& rule, int64_t from, int64_t last_year, Emit emit) {
  int64_t year = utc_year_of(from);
  bool have = false;
  bool daylight = false;
  auto at = [&](int64_t t) {
    const bool d = posix_is_dst(rule, t, year);
    if (have && d == daylight) return;
    have = true;
    daylight = d;
    emit(t, d);
  };
  at(from);
  for (; year <= last_year; ++year) {
    const int64_t begin = utc_year_start(year);
    const int64_t end = utc_year_start(year + 1);
    if (begin > from) at(begin);
    const auto y = static_cast<int32_t>(year);
    int64_t c0 = posix_change(rule.half[0], y);
    int64_t c1 = posix_change(rule.half[1], y);
    if (c1 < c0) {
      const int64_t c = c0;
      c0 = c1;
      c1 = c;
    }
    for (const int64_t c : {c0, c1})
      if (c > from && c > begin && c < end) at(c);
  }
}

}  // namespace

RuleTable rule_table_plan(const PosixRule& rule, int64_t from) {
  RuleTable plan{};
  const int64_t year = utc_year_of(from);
  if (rule_never_daylight(rule)) {
    // One entry, valid wherever tm_year holds the year.
    if (year < kTmYearFirst || year > kTmYearLast) return plan;
    plan = {1, utc_year_start(kTmYearLast + 1) - 1, true};
    return plan;
  }
  if (year < kRuleTableFirstYear || year > kRuleTableLastYear) return plan;
  walk(rule, from, kRuleTableLastYear, [&](int64_t, bool) { ++plan.count; });
  plan.last = utc_year_start(kRuleTableLastYear + 1) - 1;
  plan.expandable = true;
  return plan;
}

void rule_table_fill(const PosixRule& rule, int64_t from, uint16_t first_type, int64_t* at,
                     uint16_t* types) {
  if (rule_never_daylight(rule)) {
    at[0] = from;
    types[0] = first_type;
    return;
  }
  uint32_t i = 0;
  walk(rule, from, kRuleTableLastYear, [&](int64_t t, bool daylight) {
    at[i] = t;
    types[i] = static_cast<uint16_t>(first_type + (daylight ? 1 : 0));
    ++i;
  });
}

}  // namespace morva::detail
