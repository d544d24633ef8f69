/* SPDX-License-Identifier: MIT */
/* The zone, now and dst arguments, read into morva_options. */
#include "postgres.h"

#include <string.h>

#include "access/xact.h"
#include "arguments.h"
#include "instant.h"
#include "utils/builtins.h"
#include "utils/timestamp.h"
#include "zones.h"

/* The cache hangs on fn_extra of the call's FmgrInfo, so it is made on the first call that names a
   zone and found again on later calls through the same FmgrInfo, such as the next rows of a query. */
static MorvaPgZoneCache* zone_cache(FunctionCallInfo fcinfo) {
  MorvaPgZoneCache* cache = fcinfo->flinfo->fn_extra;

  if (cache == NULL) {
    /* Memory from fn_mcxt lives as long as fn_extra does; the current context may be reset between
       rows, which would leave the pointer dangling. */
    cache = MemoryContextAllocZero(fcinfo->flinfo->fn_mcxt, sizeof *cache);
    /* No name has length -1, whereas the zero from the allocation would look like an empty name
       already cached. */
    cache->length = -1;
    fcinfo->flinfo->fn_extra = cache;
  }
  return cache;
}

/* The text carries no terminating NUL, so lengths must agree before bytes are compared: "late"
   matches nothing, and "Later" fails the exact pass but matches in the second. */
static int32 dst_choice(const text* value) {
  static const struct {
    const char* name;
    int32 choice;
  } choices[] = {{"compatible", MORVA_DST_COMPATIBLE},
                 {"earlier", MORVA_DST_EARLIER},
                 {"later", MORVA_DST_LATER},
                 {"reject", MORVA_DST_REJECT}};
  const char* data = VARDATA_ANY(value);
  const size_t length = VARSIZE_ANY_EXHDR(value);
  size_t i;

  /* Every row of a query passes the same choice, most often written as here. */
  for (i = 0; i < lengthof(choices); i++)
    if (strlen(choices[i].name) == length && memcmp(choices[i].name, data, length) == 0)
      return choices[i].choice;
  for (i = 0; i < lengthof(choices); i++)
    if (strlen(choices[i].name) == length && pg_strncasecmp(choices[i].name, data, length) == 0)
      return choices[i].choice;
  ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                  errmsg("unknown dst choice \"%s\"", text_to_cstring(value)),
                  errhint("The choices are compatible (the default), earlier, later and reject.")));
  return MORVA_DST_COMPATIBLE; /* not reached */
}

void morva_pg_options(FunctionCallInfo fcinfo, int first, morva_options* options) {
  TimestampTz now;

  morva_options_init(options);
  if (PG_ARGISNULL(first)) {
    options->zone = morva_pg_session_zone();
  } else {
    const text* zone = PG_GETARG_TEXT_PP(first);
    options->zone =
        morva_pg_named_zone(VARDATA_ANY(zone), VARSIZE_ANY_EXHDR(zone), zone_cache(fcinfo));
  }

  /* The transaction's start, as timestamptz's input reads 'now'. */
  now = PG_ARGISNULL(first + 1) ? GetCurrentTransactionStartTimestamp()
                                : PG_GETARG_TIMESTAMPTZ(first + 1);
  /* Infinite timestamps are the extreme int64 values, so they must be refused before the
     conversion below treats them as ordinary counts. */
  if (TIMESTAMP_NOT_FINITE(now))
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                    errmsg("now must be a finite timestamptz, not %s",
                           TIMESTAMP_IS_NOBEGIN(now) ? "-infinity" : "infinity")));
  options->has_now = 1;
  morva_pg_from_timestamptz(now, &options->now_seconds, &options->now_nanoseconds);

  /* A NULL dst leaves the value that morva_options_init set. */
  if (!PG_ARGISNULL(first + 2)) options->dst = dst_choice(PG_GETARG_TEXT_PP(first + 2));
}
