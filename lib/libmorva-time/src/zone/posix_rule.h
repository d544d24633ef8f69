// SPDX-License-Identifier: MIT
// POSIX TZ texts ("EST5EDT,M3.2.0,M11.1.0", "<+0330>-3:30", "AAA-13BBB,J60/2,300/-1") read
// exactly as glibc reads them, lenient parts and all: a text that stops early keeps what was
// read so far (an unreadable offset is 0, an unreadable daylight name is empty, a rule that
// stops halfway keeps the numbers it got), numbers are read as sscanf's %hu reads them (blanks
// and a sign allowed, wrapped to 16 bits), offsets are clamped to 24:59:59, rule times are not.
// And the rules are evaluated as glibc evaluates them: in the UTC year of the instant, with the
// start of daylight time and its end computed in that year, years up to 1970 counted from
// 1970-01-01.
//
// Two kinds of text are flagged rather than guessed: a daylight name with no rules, which
// glibc completes from its posixrules file, and a text that leaves a month outside 1..12 in a
// rule, which glibc evaluates with reads outside its month table.
#ifndef MORVA_TIME_ZONE_POSIX_RULE_H
#define MORVA_TIME_ZONE_POSIX_RULE_H

#include <cstddef>
#include <cstdint>

#include "zone/zone.h"

namespace morva::detail {

struct PosixText {
  PosixRule rule;  // the halves' name fields are left 0; names are below
  const char* name[2];
  std::size_t name_length[2];
  bool needs_rule_file;  // daylight time without rules: glibc reads posixrules
  bool month_out_of_range;
  // The whole text has the form that RFC 8536 allows in a TZif footer, with nothing lenient:
  // names of three or more letters (or <...> quoted), offsets [+-]hh[:mm[:ss]] up to 24 hours,
  // and, when there is daylight time, both rules, each Jn, n or Mm.w.d with an optional
  // /[+-]hh[:mm[:ss]] up to 167 hours.
  bool strict;
};

void posix_read(const char* text, PosixText* out);

// The instant at which a half's rule changes in a year, as glibc computes it; year is glibc's
// int year (1900 + tm_year, wrapped as 32-bit arithmetic wraps).
int64_t posix_change(const PosixHalf& half, int32_t year);

// Which half is in force at t, whose UTC year is utc_year (which fits tm_year).
bool posix_is_dst(const PosixRule& rule, int64_t t, int64_t utc_year);

// The room that a text's names take in a zone's characters, each with its NUL (once when both
// halves share one name).
uint64_t posix_names_size(const PosixText& text);
// Copies the names to chars + at (which has posix_names_size bytes of room) and sets *rule to
// the text's rule with the names' indexes.
void posix_store(const PosixText& text, char* chars, uint32_t at, PosixRule* rule);

}  // namespace morva::detail

#endif  // MORVA_TIME_ZONE_POSIX_RULE_H
