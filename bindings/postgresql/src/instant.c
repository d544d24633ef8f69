/* SPDX-License-Identifier: MIT */
/* Conversions between the library's instants and timestamptz. */
#include "postgres.h"

#include <math.h>

#include "common/int.h"
#include "instant.h"

/* 1970-01-01 less 2000-01-01, in seconds. */
#define EPOCH_SHIFT ((int64)(POSTGRES_EPOCH_JDATE - UNIX_EPOCH_JDATE) * SECS_PER_DAY)

/* The microsecond that timestamptz's input gives a fraction of nanoseconds: it reads the
 * fraction with strtod and rounds fraction * 1e6 with rint (to nearest, ties to even, on the
 * double). The double nearest nanoseconds / 1e9 is the one strtod gives for the same digits,
 * so the same computation rounds every text as the cast does, ties included: a fraction
 * ending in 500 nanoseconds lands on either side of the tie as its double does. Away from a
 * tie the double's error (under 1e-9 microseconds) cannot change the result, and integers
 * give it without the division. */
static int64 rounded_micro(int32 nanoseconds) {
  const int32 below = nanoseconds % 1000;

  if (below == 500) return (int64)rint((double)nanoseconds / 1e9 * 1e6);
  return nanoseconds / 1000 + (below > 500 ? 1 : 0);
}

bool morva_pg_to_timestamptz(int64 seconds, int32 nanoseconds, TimestampTz* out) {
  const int64 micro = rounded_micro(nanoseconds); /* 0 .. 1000000 */
  int64 shifted;
  int64 result;

  if (pg_sub_s64_overflow(seconds, EPOCH_SHIFT, &shifted) ||
      pg_mul_s64_overflow(shifted, USECS_PER_SEC, &result) ||
      pg_add_s64_overflow(result, micro, &result) || !IS_VALID_TIMESTAMP(result))
    return false;
  *out = result;
  return true;
}

void morva_pg_from_timestamptz(TimestampTz value, int64* seconds, int32* nanoseconds) {
  int64 whole = value / USECS_PER_SEC;
  int64 micro = value % USECS_PER_SEC;

  if (micro < 0) { /* division truncates toward zero: take the second that holds the instant */
    micro += USECS_PER_SEC;
    whole -= 1;
  }
  *seconds = whole + EPOCH_SHIFT;
  *nanoseconds = (int32)(micro * 1000);
}
