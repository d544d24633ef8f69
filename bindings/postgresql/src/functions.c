/* SPDX-License-Identifier: MIT */
/* The SQL functions: morva_parse, morva_try_parse and morva_explain. */
#include "postgres.h"

#include <string.h>

#include "arguments.h"
#include "faults.h"
#include "fmgr.h"
#include "instant.h"
#include "morva-time.h"
#include "text_input.h"
#include "utils/builtins.h"
#include "utils/timestamp.h"

PG_MODULE_MAGIC;

/* The explain report's sections are bounded by the library (a few kilobytes each); the
 * buffer grows only if a later library writes more. */
#define REPORT_FIRST_SIZE 16384
#define REPORT_LARGEST_SIZE (1024 * 1024)

typedef enum ParseOutcome { PARSED, REFUSED, OUT_OF_RANGE } ParseOutcome;

/* Parses argument 0 with the options of arguments 1..3, straight from the text's own bytes. */
static ParseOutcome parse_argument(FunctionCallInfo fcinfo, const text** input,
                                   morva_result* result, TimestampTz* instant) {
  morva_options options;

  morva_pg_options(fcinfo, 1, &options);
  *input = PG_GETARG_TEXT_PP(0);
  if (morva_parse_n(VARDATA_ANY(*input), VARSIZE_ANY_EXHDR(*input), &options, result) != 0) {
    if (result->error == MORVA_ERROR_ARGUMENT)
      elog(ERROR, "morva_parse refused its options: %s", morva_error_text(result->error));
    return REFUSED;
  }
  return morva_pg_to_timestamptz(result->seconds, result->nanoseconds, instant) ? PARSED
                                                                                : OUT_OF_RANGE;
}

PG_FUNCTION_INFO_V1(pg_morva_parse);
Datum pg_morva_parse(PG_FUNCTION_ARGS) {
  const text* input;
  morva_result result;
  TimestampTz instant = 0;

  /* Not declared STRICT, so that a NULL zone, now or dst means its default: a NULL text
   * gives NULL here instead. */
  if (PG_ARGISNULL(0)) PG_RETURN_NULL();
  switch (parse_argument(fcinfo, &input, &result, &instant)) {
    case PARSED:
      break;
    case REFUSED:
      /* The message quotes the text, which it reads as a string. */
      morva_pg_raise_fault(text_to_cstring(input), &result);
    case OUT_OF_RANGE:
      morva_pg_raise_out_of_range(&result);
  }
  PG_RETURN_TIMESTAMPTZ(instant);
}

PG_FUNCTION_INFO_V1(pg_morva_try_parse);
Datum pg_morva_try_parse(PG_FUNCTION_ARGS) {
  const text* input;
  morva_result result;
  TimestampTz instant = 0;

  if (PG_ARGISNULL(0)) PG_RETURN_NULL();
  if (parse_argument(fcinfo, &input, &result, &instant) != PARSED) PG_RETURN_NULL();
  PG_RETURN_TIMESTAMPTZ(instant);
}

PG_FUNCTION_INFO_V1(pg_morva_explain);
Datum pg_morva_explain(PG_FUNCTION_ARGS) {
  MorvaPgText input;
  morva_options options;
  morva_result result;
  size_t size = REPORT_FIRST_SIZE;
  char* report;

  if (PG_ARGISNULL(0)) PG_RETURN_NULL();
  morva_pg_options(fcinfo, 1, &options);
  morva_pg_text(PG_GETARG_TEXT_PP(0), &input);
  for (;;) {
    report = palloc(size);
    (void)morva_parse_explain(report, size, input.string, &options, &result);
    /* Written as snprintf writes: a report that filled the buffer may have been cut. */
    if (strlen(report) + 1 < size || size >= REPORT_LARGEST_SIZE) break;
    pfree(report);
    size *= 4;
  }
  morva_pg_printable(report);
  PG_RETURN_TEXT_P(cstring_to_text(report));
}
