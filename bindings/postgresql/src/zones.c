/* SPDX-License-Identifier: MIT */
/* Zones from the zone argument and from the session's TimeZone, cached per backend. */
#include "postgres.h"

#include <string.h>

#include "pgtime.h"
#include "zones.h"

/* session_timezone points into PostgreSQL's own cache of zones, which keeps every zone it
 * loaded for the life of the backend, so the pointer identifies the setting. */
static const pg_tz* cached_session_tz = NULL;
static const morva_zone* cached_session_zone = NULL;

static const morva_zone* session_zone_by_offset(const pg_tz* tz) {
  long offset;
  char name[16];

  /* A zone with one offset for all time: what SET TIME ZONE -5, an interval, or a POSIX rule
   * without daylight saving gives. Its name ("<-05>+05", "+05:30" meaning 5:30 west, "UTC+5")
   * is written with POSIX's signs, the opposite of ISO 8601's, so only the offset is used. */
  if (!pg_get_timezone_offset(tz, &offset) || offset % 60 != 0 || offset <= -86400 ||
      offset >= 86400)
    return NULL;
  snprintf(name, sizeof name, "%c%02ld:%02ld", offset < 0 ? '-' : '+', labs(offset) / 3600,
           labs(offset) / 60 % 60);
  return morva_zone_get(name);
}

const morva_zone* morva_pg_session_zone(void) {
  const pg_tz* tz = session_timezone;
  const char* name;
  const morva_zone* zone = NULL;

  if (tz == cached_session_tz && cached_session_zone != NULL) return cached_session_zone;
  name = pg_get_timezone_name(session_timezone);
  /* A name that starts with a letter is a file of the zone database (both read the system's
   * files) or a POSIX rule; the library knows only the former. Names that start otherwise
   * are POSIX offsets, which the library would read with the opposite sign. */
  if (name != NULL && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')) &&
      strcmp(name, "local") != 0)
    zone = morva_zone_get(name);
  if (zone == NULL) zone = session_zone_by_offset(tz);
  if (zone == NULL)
    ereport(ERROR,
            (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
             errmsg("the session's TimeZone \"%s\" is not a zone that morva_time can read in",
                    name != NULL ? name : ""),
             errhint("Set TimeZone to a name of the zone database, such as Europe/Paris, or to "
                     "a fixed offset, or give the zone argument.")));
  cached_session_tz = tz;
  cached_session_zone = zone;
  return zone;
}

const morva_zone* morva_pg_named_zone(const char* name, int length, MorvaPgZoneCache* cache) {
  char* copy;
  const morva_zone* zone;

  if (cache->length == length && cache->zone != NULL && memcmp(cache->name, name, length) == 0)
    return cache->zone;
  if (length == 5 && memcmp(name, "local", 5) == 0) return morva_pg_session_zone();
  copy = pnstrdup(name, length);
  zone = morva_zone_get(copy);
  if (zone == NULL) {
    /* The library's reason: unknown, with the nearest name of the zone database when one is
     * close, or a zone file that is there but cannot be used. */
    char why[512] = "";
    if (strlen(copy) == (size_t)length) morva_zone_error(why, sizeof why, copy);
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("unknown zone \"%s\"", copy),
                    why[0] != '\0' ? errdetail("%s.", why) : 0,
                    errhint("Give a name of the zone database such as Europe/Paris, UTC, or an "
                            "offset such as +05:30; NULL reads in the session's TimeZone.")));
  }
  pfree(copy);
  if ((size_t)length < sizeof cache->name) {
    memcpy(cache->name, name, length);
    cache->length = length;
    cache->zone = zone;
  }
  return zone;
}
