// SPDX-License-Identifier: MIT
// The UTC timestamps read no zone: this program puts its own tzset, localtime_r and gmtime_r
// in front of the C library's (a program's definitions come first in the dynamic linker's
// search, so the library's calls reach them), counts every call, and forwards it. tzset
// checks the zone file at each call when TZ is unset, and gmtime_r takes the C library's zone
// lock and loads the zone on first use; a UTC text needs neither. The local form converts
// through the C library only for a zone that the library's own engine does not read.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <ctime>

#include "morva-time.h"
#include "scoped_tz.h"

namespace {
std::atomic<int> zone_calls{0};

template <typename Fn>
Fn next_definition(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" {
void tzset() {
  zone_calls.fetch_add(1);
  static const auto real = next_definition<void (*)()>("tzset");
  real();
}
struct tm* localtime_r(const time_t* t, struct tm* out) {
  zone_calls.fetch_add(1);
  static const auto real =
      next_definition<struct tm* (*)(const time_t*, struct tm*)>("localtime_r");
  return real(t, out);
}
struct tm* gmtime_r(const time_t* t, struct tm* out) {
  zone_calls.fetch_add(1);
  static const auto real = next_definition<struct tm* (*)(const time_t*, struct tm*)>("gmtime_r");
  return real(t, out);
}
}

namespace {

TEST(UtcTimestamps, ReadNoZone) {
  const char* zones[] = {nullptr, kNewYork, "Europe/Berlin"};
  for (const char* zone : zones) {
    if (zone == nullptr) {
      unsetenv("TZ");
    } else {
      setenv("TZ", zone, 1);
    }
    zone_calls = 0;
    for (time_t t = 0; t < 1000000000; t += 9999991) {
      ASSERT_NE(nullptr, morva_time_isostr_utc(&t)) << t;
      ASSERT_NE(nullptr, morva_time_isostr_nolocal(&t)) << t;
    }
    EXPECT_EQ(0, zone_calls.load()) << (zone == nullptr ? "TZ unset" : zone);
  }
  unsetenv("TZ");
}

// The local form converts through the library's own zone engine for a zone it reads, with no
// tzset per call; a zone that only the platform reads exactly ("ABC5DEF", whose rules glibc
// takes from its posixrules file) goes through the C library, which the counters see.
TEST(UtcTimestamps, TheLocalFormCallsThePlatformOnlyForZonesOnlyItReads) {
  const time_t t = 1000000000;
  {
    ScopedTz tz(kNewYork);
    zone_calls = 0;
    ASSERT_STREQ("2001-09-08 21:46:40 EDT", morva_time_isostr(&t));
    EXPECT_EQ(0, zone_calls.load());
  }
  {
    ScopedTz tz("ABC5DEF");
    zone_calls = 0;
    ASSERT_STREQ("2001-09-08 21:46:40 DEF", morva_time_isostr(&t));
    EXPECT_GT(zone_calls.load(), 0);
  }
}

}  // namespace
