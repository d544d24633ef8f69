/* SPDX-License-Identifier: MIT */
/* The library's instants (seconds and nanoseconds since 1970) as PostgreSQL's timestamptz
 * (microseconds since 2000-01-01 00:00:00 UTC) and back. */
#ifndef MORVA_PG_INSTANT_H
#define MORVA_PG_INSTANT_H

#include "postgres.h"

#include "datatype/timestamp.h"

/* The instant as a timestamptz, its nanoseconds rounded to microseconds exactly as
 * timestamptz's own input rounds a fraction of a second. False when the instant lies outside
 * the range timestamptz holds (never wrapped). */
bool morva_pg_to_timestamptz(int64 seconds, int32 nanoseconds, TimestampTz* out);

/* A finite timestamptz as seconds and nanoseconds since 1970 (exact). */
void morva_pg_from_timestamptz(TimestampTz value, int64* seconds, int32* nanoseconds);

#endif
