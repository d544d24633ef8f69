// SPDX-License-Identifier: MIT
// The changes of a POSIX rule worked out in advance, year by year, into a zone's timeline, so
// that a lookup under the rule searches a table instead of evaluating the rule.
#ifndef MORVA_TIME_ZONE_RULE_TABLE_H
#define MORVA_TIME_ZONE_RULE_TABLE_H

#include <cstdint>

#include "zone/zone.h"

namespace morva::detail {

// The first instant of a UTC year, and the instants whose UTC year fits tm_year (the years
// in which glibc evaluates a rule at all).
int64_t utc_year_start(int64_t year);
inline constexpr int64_t kTmYearFirst = int64_t{INT32_MIN} + 1900;
inline constexpr int64_t kTmYearLast = int64_t{INT32_MAX} + 1900;

// True when the rule can never be in daylight time: its two changes fall on the same instant
// in every year, so that glibc's test "start <= t < end" never holds.
bool rule_never_daylight(const PosixRule& rule);

// What the rule's part of a timeline looks like from `from` on.
struct RuleTable {
  uint32_t count;   // entries, the first at `from`
  int64_t last;     // the last instant that the entries decide alone
  bool expandable;  // false: `from` lies where the rule cannot be worked out in advance
};

// Plans the table from instant `from` (the file's last transition, or the first instant of
// kRuleTableFirstYear): up to the end of kRuleTableLastYear, or up to the last year that
// tm_year holds when the rule never changes.
RuleTable rule_table_plan(const PosixRule& rule, int64_t from);

// Writes the planned entries: at[i] is where each begins, types[i] first_type (standard
// time) or first_type + 1 (daylight time); consecutive entries differ in type.
void rule_table_fill(const PosixRule& rule, int64_t from, uint16_t first_type, int64_t* at,
                     uint16_t* types);

}  // namespace morva::detail

#endif  // MORVA_TIME_ZONE_RULE_TABLE_H
