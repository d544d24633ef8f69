/* SPDX-License-Identifier: MIT */
/* The public header compiled as plain C99 and the shared library linked as a C program links
 * it. Run with TZ=UTC0; exits non-zero on the first wrong result. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "morva-time.h"

/* Checks results of the C interface against fixed numbers, from plain date texts through
   formatting, counted-length and batch parsing to finding a date inside other text. Most calls are
   given the same fixed now, so their answers do not depend on the day of the run. Each mismatch is
   printed and added to this counter while the run goes on, and main turns the total into the exit
   status. */
static int failures = 0;

/* Both values are widened to int64_t so that one helper serves statuses, columns, lengths and
   instants; text checks are first reduced to 0 or 1. */
static void expect(const char* what, int64_t got, int64_t want) {
  if (got != want) {
    fprintf(stderr, "%s: got %lld, want %lld\n", what, (long long)got, (long long)want);
    ++failures;
  }
}

int main(void) {
  /* Sunday 2025-06-15 12:34:56 UTC. */
  const time_t now = (time_t)1749990896;
  /* Clock readings on both sides of the call bracket its answer, since the exact second cannot be
     known beforehand. */
  const time_t before = time(NULL);
  const int32_t clock_now = morva_getdate("now");
  const time_t after = time(NULL);

  expect("feb 25 2021 07:45 utc", morva_getdate_at("feb 25 2021 07:45 utc", now), 1614239100);
  /* 10:30 at five and a half hours ahead of UTC is 05:00 UTC: midnight 1614211200 plus 18000
     seconds. */
  expect("2021-02-25.10:30:00+05:30", morva_getdate_at("2021-02-25.10:30:00+05:30", now),
         1614229200);
  /* Midnight of June 15 is 1749945600; one day (86400) and ten hours (36000) more give 1750068000. */
  expect("tomorrow 10am", morva_getdate_at("tomorrow 10am", now), 1750068000);
  expect("3 weeks ago", morva_getdate_at("3 weeks ago", now), 1749990896 - 1814400);
  expect("feb 30", morva_getdate_at("feb 30", now), -1);
  expect("null text", morva_getdate_at(NULL, now), -1);
  expect("jan 1 2030 absolute", morva_getdate("jan 1 2030 12:00"), 1893499200);
  if (clock_now < before || clock_now > after) {
    fprintf(stderr, "now: %ld outside %ld..%ld\n", (long)clock_now, (long)before, (long)after);
    ++failures;
  }

  {
    char buf[128];
    expect("restricted_at 2021-02-25", morva_getdate_restricted_at("2021-02-25", 1, 0, now),
           1614211200);
    expect("formatted_at status",
           morva_getdate_formatted_at(buf, sizeof buf, "3 weeks ago", "%Y-%m-%d", now), 0);
    /* Three weeks before June 15 is 2025-05-25, so index 5 and 6 hold the month digits 0 and 5. */
    expect("formatted_at text", buf[0] == '2' && buf[5] == '0' && buf[6] == '5', 1);
    expect("cause_at feb 30", morva_getdate_cause_at(buf, sizeof buf, "feb 30", now), -1);
    expect("cause_at text", buf[0] == 'n' && buf[1] == 'o', 1);
  }

  {
    /* The calls of 1.2: a text with its length, the batches, the zone of a result. */
    morva_options o;
    morva_result r;
    char zone[64];
    /* Three texts run together with no separator, of 19, 25 and 7 bytes; only the offsets tell
       them apart. */
    const char data[] = "2024-03-10 14:22:012024-03-10T15:00:00+05:30tomorow";
    /* Three texts need four offsets: text i spans off[i] up to but not including off[i + 1], and
       the last entry is the total length. */
    const int32_t off32[] = {0, 19, 44, 51};
    const int64_t off64[] = {0, 19, 44, 51};
    const char* texts[3];
    size_t lengths[3];
    int64_t seconds[3];
    int32_t nanoseconds[3];
    int32_t errors[3];
    size_t i = 0;
    morva_options_init(&o);
    o.has_now = 1;
    o.now_seconds = 1749990896;
    o.zone = morva_zone_get("Europe/Paris");
    /* 14:22:01 in Paris on 2024-03-10 (winter time, UTC+1) is 13:22:01 UTC. */
    expect("parse_n status", morva_parse_n(data, 19, &o, &r), 0);
    expect("parse_n seconds", r.seconds, 1710076921);
    expect("result_zone length", (int64_t)morva_result_zone(zone, sizeof zone, &r), 12);
    expect("result_zone name", strcmp(zone, "Europe/Paris"), 0);
    /* The length 4 counts the NUL as part of the text, so it is reported as a bad byte at column
       4, counted from 1. */
    expect("parse_n NUL", morva_parse_n("now\0", 4, &o, &r), -1);
    expect("parse_n NUL kind", r.error, MORVA_ERROR_BYTE);
    expect("parse_n NUL column", r.error_column, 4);
    expect("batch32 failures",
           (int64_t)morva_parse_batch_offsets32(data, off32, 3, &o, seconds, nanoseconds, errors),
           1);
    /* The offset written in the text wins over the Paris zone in the options: 15:00 at +05:30 is
       09:30 UTC. */
    expect("batch32 second text", seconds[1], 1710063000);
    expect("batch32 third fault", errors[2], MORVA_ERROR_UNKNOWN_WORD);
    expect("batch64 failures",
           (int64_t)morva_parse_batch_offsets64(data, off64, 3, &o, seconds, NULL, errors), 1);
    expect("batch64 first text", seconds[0], 1710076921);
    for (i = 0; i < 3; ++i) {
      texts[i] = data + off64[i];
      lengths[i] = (size_t)(off64[i + 1] - off64[i]);
    }
    expect("batch failures",
           (int64_t)morva_parse_batch(texts, lengths, 3, &o, seconds, nanoseconds, NULL), 1);
    expect("batch second text", seconds[1], 1710063000);
    /* A null text array makes the whole call fail with (size_t)-1, which no count of failed texts
       can be confused with here. */
    expect("batch unreadable",
           (int64_t)(morva_parse_batch(NULL, lengths, 3, &o, seconds, nanoseconds, errors) ==
                     (size_t)-1),
           1);
  }

  /* After a call the state no longer refers to the text: the parse function reads nothing. */
  expect("yyparse after a call", morva_getdate_yyparse(), 0);

  {
    /* Dates inside text that does not end in NUL, in UTC at the same now. */
    static const char text[] = {'l', 'u', 'n', 'c', 'h', ' ', 't', 'o', 'm', 'o', 'r', 'r',
                                'o', 'w', ' ', 'a', 't', ' ', 'n', 'o', 'o', 'n', '?'};
    morva_options o;
    morva_result r;
    size_t start = 0;
    size_t end = 0;
    morva_options_init(&o);
    o.zone = morva_zone_get("UTC");
    o.has_now = 1;
    o.now_seconds = (int64_t)now;
    expect("find: found", morva_find(text, sizeof text, 0, &o, &start, &end, &r), 0);
    expect("find: start", (int64_t)start, 6);
    /* The end is exclusive: "tomorrow at noon" fills bytes 6 to 21, and byte 22 is the question
       mark. */
    expect("find: end", (int64_t)end, 22);
    expect("find: tomorrow at noon", r.seconds, 1750075200);
    /* The search resumes at the previous end, passed by value, so the same variable can also
       receive the output. */
    expect("find: none after it", morva_find(text, sizeof text, end, &o, &start, &end, &r), -1);
    expect("find: none is no fault", r.error, MORVA_OK);
    /* The text has 23 bytes, so a start of 24 lies beyond its end; the status is -1 as before, and
       only r.error tells the two cases apart. */
    expect("find: from past the end", morva_find(text, sizeof text, 24, &o, &start, &end, &r), -1);
    expect("find: from past the end is a fault", r.error, MORVA_ERROR_ARGUMENT);
  }

  if (failures == 0) printf("c_header_test: all results as expected\n");
  return failures == 0 ? 0 : 1;
}
