/* SPDX-License-Identifier: MIT */
/*
 * A C99 program built against an installed libmorva-time through pkg-config alone, as a
 * user's program is: if the installed header, the link name or the library are wrong or
 * missing, it fails to build, to link, to load or to agree with values worked out by hand.
 */
#include <morva-time.h>
#include <stdio.h>
#include <string.h>

static int failures = 0;

static void expect_time(const char* text, time_t now, int32_t want) {
  const int32_t got = morva_getdate_at(text, now);
  if (got != want) {
    fprintf(stderr, "morva_getdate_at(\"%s\"): %ld, want %ld\n", text, (long)got, (long)want);
    ++failures;
  }
}

static void expect_text(const char* what, const char* got, const char* want) {
  if (got == NULL || strcmp(got, want) != 0) {
    fprintf(stderr, "%s: \"%s\", want \"%s\"\n", what, got ? got : "(null)", want);
    ++failures;
  }
}

int main(void) {
  /* 2021-02-25: 51 years after 1970 with 13 leap days, then 31 + 24 days: day 18683. */
  const int32_t feb25 = 18683 * 86400;
  const time_t now = (time_t)feb25 + 12 * 3600; /* noon UTC that day */

  expect_time("feb 25 2021 07:45 utc", now, feb25 + 7 * 3600 + 45 * 60);
  expect_time("2021-02-25.10:30:00+05:30", now, feb25 + 5 * 3600);
  expect_time("tomorrow utc", now, (int32_t)now + 86400);
  expect_time("feb 30 2021 utc", now, -1);

  expect_text("morva_time_valstr(90061)", morva_time_valstr(90061), "1d 01:01");
  {
    const time_t instant = 1000000000; /* 11574 days and 6400 seconds after the epoch */
    expect_text("morva_time_isostr_utc(1000000000)", morva_time_isostr_utc(&instant),
                "2001-09-09-01:46:40");
  }

  /* The build record is a data object that this program copies into its own image; the
   * header's layout and the library's object must agree. */
  if (sizeof(sw_version_record) != 1860 ||
      memcmp(morva_fc97fc89_libmorva_time_sw_version.magic, "@QVM", 4) != 0 ||
      memcmp(morva_fc97fc89_libmorva_time_sw_version.what_string, "@(#)LIBMORVA-TIME", 17) != 0 ||
      sw_version.magic[0] != 0) {
    fprintf(stderr, "build identification record does not match the header\n");
    ++failures;
  }

  if (failures == 0) printf("c consumer: ok\n");
  return failures == 0 ? 0 : 1;
}
