/* SPDX-License-Identifier: MIT */
/* A text the library refused, raised as a PostgreSQL error. */
#ifndef MORVA_PG_FAULTS_H
#define MORVA_PG_FAULTS_H

#include "postgres.h"

#include "morva-time.h"

/* Raises invalid_datetime_format with the library's message for the fault in result (of
 * parsing string) and its column in the detail. */
pg_attribute_noreturn() void morva_pg_raise_fault(const char* string, const morva_result* result);

/* Raises datetime_value_out_of_range for an instant that timestamptz cannot hold. */
pg_attribute_noreturn() void morva_pg_raise_out_of_range(const morva_result* result);

/* Replaces each byte of text that is not printable ASCII or a line end with '?', so that
 * what the library quotes from a text is valid in every server encoding. */
void morva_pg_printable(char* text);

#endif
