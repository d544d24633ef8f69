/* SPDX-License-Identifier: MIT */
/* The zone a call reads its text in: the zone argument, or the session's TimeZone setting. */
#ifndef MORVA_PG_ZONES_H
#define MORVA_PG_ZONES_H

#include "postgres.h"

#include "morva-time.h"

/* The zone of the session's TimeZone setting, looked up again only when the setting changes.
 * Raises invalid_parameter_value when the setting is a rule the library cannot read in. */
const morva_zone* morva_pg_session_zone(void);

/* The last zone argument one function call site saw, so that a column of repeated names is
 * looked up once. Lives in the call site's fn_extra. */
typedef struct MorvaPgZoneCache {
  const morva_zone* zone;
  int length; /* of name; -1 when nothing is cached */
  char name[64];
} MorvaPgZoneCache;

/* The zone that the zone argument (length bytes, not NUL-terminated) names: a name of the
 * zone database, "UTC", an offset such as "+05:30", or "local" for the session's TimeZone.
 * Raises invalid_parameter_value for a name that names no zone. */
const morva_zone* morva_pg_named_zone(const char* name, int length, MorvaPgZoneCache* cache);

#endif
