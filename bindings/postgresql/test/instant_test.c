/* SPDX-License-Identifier: MIT */
/* The conversions between the library's instants and timestamptz at the ends of both ranges,
 * where no text reaches: the library gives only the years 0001..9999, and timestamptz holds
 * 4714-11-24 BC 00:00 UTC (-210866803200 seconds since 1970) up to but not including
 * 294277-01-01 00:00 UTC (9224318016000 seconds), and int64 seconds go further still.
 * Built and run by run-tests.sh against the server's headers; exits 1 on any failure. */
#include "postgres.h"

#include <stdio.h>

#include "instant.h"

static const struct {
  int64 seconds;
  int32 nanoseconds;
  bool fits;
  TimestampTz expected; /* microseconds since 2000-01-01 */
} to_cases[] = {
    {946684800, 0, true, 0},
    {0, 0, true, INT64CONST(-946684800000000)},
    {-1, 999999000, true, INT64CONST(-946684800000001)},
    {-62135596800, 0, true, INT64CONST(-63082281600000000)}, /* 0001-01-01 */
    {-210866803200, 0, true, INT64CONST(-211813488000000000)},
    {-210866803201, 999999999, true, INT64CONST(-211813488000000000)}, /* rounds up into it */
    {-210866803201, 999999000, false, 0},
    {-210866803201, 0, false, 0},
    {9224318015999, 999999000, true, INT64CONST(9223371331199999999)},
    {9224318015999, 999999999, false, 0}, /* rounds up out of it */
    {9224318016000, 0, false, 0},
    {PG_INT64_MAX, 0, false, 0},
    {PG_INT64_MAX, 999999999, false, 0},
    {PG_INT64_MIN, 0, false, 0},
    {PG_INT64_MIN + 946684800, 0, false, 0},
};

static const struct {
  TimestampTz value;
  int64 seconds;
  int32 nanoseconds;
} from_cases[] = {
    {0, 946684800, 0},
    {1, 946684800, 1000},
    {-1, 946684799, 999999000},
    {INT64CONST(-946684800000001), -1, 999999000},
    {INT64CONST(-211813488000000000), -210866803200, 0},
    {INT64CONST(9223371331199999999), 9224318015999, 999999000},
};

int main(void) {
  int failures = 0;
  size_t i;

  for (i = 0; i < lengthof(to_cases); i++) {
    TimestampTz got = 0;
    const bool fits = morva_pg_to_timestamptz(to_cases[i].seconds, to_cases[i].nanoseconds, &got);
    if (fits != to_cases[i].fits || (fits && got != to_cases[i].expected)) {
      fprintf(stderr, "to_timestamptz(%lld, %d): %s %lld, expected %s %lld\n",
              (long long)to_cases[i].seconds, to_cases[i].nanoseconds, fits ? "fits" : "refused",
              (long long)got, to_cases[i].fits ? "fits" : "refused",
              (long long)to_cases[i].expected);
      failures++;
    }
  }
  for (i = 0; i < lengthof(from_cases); i++) {
    int64 seconds;
    int32 nanoseconds;
    morva_pg_from_timestamptz(from_cases[i].value, &seconds, &nanoseconds);
    if (seconds != from_cases[i].seconds || nanoseconds != from_cases[i].nanoseconds) {
      fprintf(stderr, "from_timestamptz(%lld): %lld %d, expected %lld %d\n",
              (long long)from_cases[i].value, (long long)seconds, nanoseconds,
              (long long)from_cases[i].seconds, from_cases[i].nanoseconds);
      failures++;
    }
  }
  printf("instant conversions: %d passed, %d failed\n",
         (int)(lengthof(to_cases) + lengthof(from_cases)) - failures, failures);
  return failures == 0 ? 0 : 1;
}
