// SPDX-License-Identifier: MIT
// The local conversions of the exported calls: each call reads TZ and converts in the zone it
// names (a change is seen at the next call, with or without tzset), converts nothing for a
// text that reads nothing from "now", and gives the platform's own answers.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "morva-time.h"
#include "scoped_tz.h"
#include "zone/local_time.h"
#include "zone/local_zone.h"

namespace {

using namespace morva::detail;

// One parse in one zone, then the same text and now in another, must give that zone's answer.
TEST(LocalTime, ParsesSeeAZoneChangeBetweenCalls) {
  const int64_t now = 1741572000;
  int32_t first = 0;
  {
    ScopedTz tz("UTC0");
    first = morva_getdate_at("10:30", now);
  }
  ScopedTz tz("IST-5:30");
  const int32_t second = morva_getdate_at("10:30", now);
  // 10:30 on 2025-03-10 in UTC, and the same wall clock in India, 5 h 30 min earlier.
  EXPECT_EQ(first, 1741602600);
  EXPECT_EQ(second, 1741602600 - 19800);
}

// The exported calls read TZ themselves: a change made without tzset() is seen, and so is one
// that some other code made and undid, which leaves the platform holding another zone.
TEST(LocalTime, ExportedCallsFollowTzWithoutATzset) {
  const int64_t now = 1741572000;  // 2025-03-10 02:00 UTC
  ScopedTz restore(kUtc);
  setenv("TZ", kUtc, 1);
  EXPECT_EQ(morva_getdate_at("10:30", now), 1741602600);
  setenv("TZ", kKolkata, 1);  // no tzset()
  EXPECT_EQ(morva_getdate_at("10:30", now), 1741602600 - 19800);
  setenv("TZ", kNewYork, 1);
  tzset();
  setenv("TZ", kKolkata, 1);  // back, again without tzset(): the platform still holds New York
  EXPECT_EQ(morva_getdate_at("11:30", now), 1741602600 - 19800 + 3600);
}

// "Now" is converted only for a parse that reads a field seeded from it: a relative expression
// and a whole date with its zone convert nothing, and so never even look the zone up.
TEST(LocalTime, ParsesThatReadNothingFromNowLookNoZoneUp) {
  const int64_t now = 1741572000;
  const struct {
    const char* text;
    bool converts;
  } cases[] = {
      {"+2 hours", false},
      {"3 weeks ago", false},
      {"1 day 3 hours ago", false},
      {"feb 25 2021 07:45:12 utc", false},
      {"2021-02-25.10:30:00+05:30", false},
      {"10:30 -0500", true},  // the date is today's
      {"2021-02-25", true},   // the zone is the local one
      {"", true},             // the start of today
  };
  char zone[] = "MTA-1";
  for (const auto& c : cases) {
    // A zone text of its own for each case, so that a parse that looks the zone up loads it.
    ++zone[2];
    ScopedTz tz(zone);
    const uint64_t before = local_zone_counters().loads;
    EXPECT_NE(morva_getdate_at(c.text, now), -1) << c.text;
    EXPECT_EQ(local_zone_counters().loads != before, c.converts) << c.text;
  }
}

// The conversions of a call are the platform's own, in zones that the engine reads and in one
// that only the platform completes (a daylight-saving text with no rules).
TEST(LocalTime, ConversionsEqualThePlatforms) {
  for (const char* zone : {kNewYork, kDublin, kLordHowe, "Europe/Berlin", "ABC5DEF", ""}) {
    ScopedTz tz(zone);
    for (int64_t t = -2000000000; t < 2100000000; t += 12345679) {
      const LocalTime local;
      std::tm got{};
      std::tm want{};
      const auto tt = static_cast<std::time_t>(t);
      ASSERT_TRUE(local.to_local(t, &got)) << zone << " " << t;
      ASSERT_NE(localtime_r(&tt, &want), nullptr);
      ASSERT_EQ(got.tm_hour, want.tm_hour) << zone << " " << t;
      ASSERT_EQ(got.tm_mday, want.tm_mday) << zone << " " << t;
      ASSERT_EQ(got.tm_gmtoff, want.tm_gmtoff) << zone << " " << t;
      ASSERT_EQ(got.tm_isdst, want.tm_isdst) << zone << " " << t;
      ASSERT_STREQ(got.tm_zone, want.tm_zone) << zone << " " << t;
    }
  }
}

// TZ naming a FIFO: every exported call that converts or writes local time returns, for the
// zone file is opened without blocking and refused, and no call hands the value to the C
// library (whose tzset would block in open for ever). Run in a child that an alarm ends.
TEST(LocalTime, AFifoNamedByTzNeverBlocksACall) {
  char dir[] = "/tmp/morva-fifo-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string fifo = std::string(dir) + "/zone";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(20);
    setenv("TZ", fifo.c_str(), 1);
    const int64_t now = 1741572000;
    bool ok = morva_getdate_at("10:30", now) != -1;
    morva_options o{};
    o.size = sizeof o;
    o.has_now = 1;
    o.now_seconds = now;
    morva_result r{};
    ok = ok && morva_parse("2025-03-10 10:30", &o, &r) == 0;
    char out[128];
    ok = ok && morva_format(out, sizeof out, "%Y %Z %z", r.seconds, 0, nullptr) > 0;
    const time_t t = static_cast<time_t>(now);
    ok = ok && morva_time_isostr(&t) != nullptr;
    ok = ok && morva_getdate_formatted_at(out, sizeof out, "10:30", "%s %Z %F", now) == 0;
    ok = ok && morva_parse_explain(out, sizeof out, "10:30", &o, &r) >= 0;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  unlink(fifo.c_str());
  rmdir(dir);
  ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
