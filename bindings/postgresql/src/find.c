/* SPDX-License-Identifier: MIT */
/* The SQL function morva_find: every date expression inside a text, as rows. */
#include "postgres.h"

#include "arguments.h"
#include "faults.h"
#include "fmgr.h"
#include "funcapi.h"
#include "instant.h"
#include "mb/pg_wchar.h"
#include "miscadmin.h"
#include "morva-time.h"
#include "utils/timestamp.h"

/* PostgreSQL 15's first releases name the materialising set-up SetSingleFuncCall. */
#ifndef MAT_SRF_USE_EXPECTED_DESC
#define InitMaterializedSRF SetSingleFuncCall
#endif

PG_FUNCTION_INFO_V1(pg_morva_find);
Datum pg_morva_find(PG_FUNCTION_ARGS) {
  ReturnSetInfo* rsinfo = (ReturnSetInfo*)fcinfo->resultinfo;
  morva_options options;
  const text* input;
  const char* data;
  size_t length;
  size_t at = 0;
  size_t counted = 0; /* bytes whose characters are in position */
  int32 position = 1; /* the character at byte `counted`, from 1 as substr counts */
  const bool bytes_are_characters = pg_database_encoding_max_length() == 1;

  InitMaterializedSRF(fcinfo, 0);
  if (PG_ARGISNULL(0)) return (Datum)0;
  morva_pg_options(fcinfo, 1, &options);
  input = PG_GETARG_TEXT_PP(0);
  data = VARDATA_ANY(input);
  length = VARSIZE_ANY_EXHDR(input);

  for (;;) {
    size_t start;
    size_t end;
    morva_result result;
    TimestampTz instant;
    Datum values[3];
    bool nulls[3] = {false, false, false};

    CHECK_FOR_INTERRUPTS();
    if (morva_find(data, length, at, &options, &start, &end, &result) != 0) {
      if (result.error == MORVA_ERROR_ARGUMENT)
        elog(ERROR, "morva_find refused its arguments: %s", morva_error_text(result.error));
      break;
    }
    if (end <= at || end > length) elog(ERROR, "morva_find gave the span %zu..%zu", start, end);
    if (!morva_pg_to_timestamptz(result.seconds, result.nanoseconds, &instant))
      morva_pg_raise_out_of_range(&result);

    /* Positions in characters, as substr and position count them: a span starts and ends on
     * ASCII bytes, so every boundary is a character's. */
    position += bytes_are_characters ? (int32)(start - counted)
                                     : pg_mbstrlen_with_len(data + counted, (int)(start - counted));
    values[0] = Int32GetDatum(position);
    position += bytes_are_characters ? (int32)(end - start)
                                     : pg_mbstrlen_with_len(data + start, (int)(end - start));
    counted = end;
    values[1] = Int32GetDatum(position);
    values[2] = TimestampTzGetDatum(instant);
    tuplestore_putvalues(rsinfo->setResult, rsinfo->setDesc, values, nulls);
    at = end;
  }
  return (Datum)0;
}
