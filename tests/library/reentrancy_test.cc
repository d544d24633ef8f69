// SPDX-License-Identifier: MIT
// A parse in a signal handler that interrupts another parse on the same thread: both must
// come back with their own results, since each parse lives on the stack of its own call and
// local times come from a zone that no call changes while TZ stays the same.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>

#include <atomic>
#include <cstdint>
#include <ctime>

#include "morva-time.h"
#include "scoped_tz.h"

namespace {

constexpr time_t kNow = 1614272400;  // 2021-02-25 17:00:00 UTC

struct Case {
  const char* text;
  int32_t want;
};

// Interrupted texts of many kinds, and their results.
constexpr Case kMain[] = {
    {"2024-03-10 14:22:01 -0500", 1710098521},
    {"feb 25 2021 07:45:12 utc 3 days", 1614498312},
    {"3 weeks ago", 1614272400 - 1814400},
    {"2021-02-25.10:30:00+05:30 tomorrow", 1614229200 + 86400},
    {"70000 days", -1},
    {"feb 30 2021 utc", -1},
    {"1 week 3 days 4 hours 5 minutes 6 seconds ago", 1614272400 - 878706},
    {"10:30:00+99999999:00", -1},
    // Read in the local zone, New York's rules: 2021-02-25 is in standard time.
    {"10:30", 1614267000},
    {"tomorrow 10am", 1614351600},
    {"feb 25 2021 1 month", 1616644800},
};
constexpr Case kHandler = {"jul 4 1999 12:00:00 90 minutes ago", 931104000 - 5400};

volatile sig_atomic_t in_main_parse = 0;
std::atomic<long> handler_runs{0};
std::atomic<long> interrupted{0};
std::atomic<long> handler_wrong{0};

void on_alarm(int) {
  const bool during = in_main_parse != 0;
  if (morva_getdate_at(kHandler.text, kNow) != kHandler.want) ++handler_wrong;
  char cause[256];
  if (morva_getdate_cause_at(cause, sizeof cause, "feb 30 2021 utc", kNow) != -1) ++handler_wrong;
  ++handler_runs;
  if (during) ++interrupted;
}

// ThreadSanitizer holds a signal back until the interrupted code reaches a point it watches
// (a call into the C library, a synchronisation), so under it no handler ever runs in the
// middle of a parse and the test would prove nothing.
#if defined(__SANITIZE_THREAD__)
#define MORVA_TIME_SIGNALS_DEFERRED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define MORVA_TIME_SIGNALS_DEFERRED 1
#endif
#endif

TEST(Reentrancy, ASignalHandlerParseLeavesTheInterruptedParseIntact) {
#if defined(MORVA_TIME_SIGNALS_DEFERRED)
  GTEST_SKIP() << "ThreadSanitizer defers signals to its own points, never inside a parse";
#endif
  ScopedTz tz(kNewYork);
  for (const Case& c : kMain) ASSERT_EQ(morva_getdate_at(c.text, kNow), c.want) << c.text;
  ASSERT_EQ(morva_getdate_at(kHandler.text, kNow), kHandler.want);

  struct sigaction sa {};
  sa.sa_handler = on_alarm;
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  struct sigaction old {};
  ASSERT_EQ(sigaction(SIGALRM, &sa, &old), 0);
  itimerval every{{0, 20}, {0, 20}};
  ASSERT_EQ(setitimer(ITIMER_REAL, &every, nullptr), 0);

  long wrong = 0;
  long parses = 0;
  // Enough parses that thousands of them are interrupted; the count is checked below.
  for (int round = 0; round < 400000 && interrupted.load() < 20000; ++round) {
    for (const Case& c : kMain) {
      in_main_parse = 1;
      const int32_t got = morva_getdate_at(c.text, kNow);
      in_main_parse = 0;
      ++parses;
      if (got != c.want) ++wrong;
    }
  }

  itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
  sigaction(SIGALRM, &old, nullptr);
  EXPECT_EQ(wrong, 0) << "of " << parses << " parses";
  EXPECT_EQ(handler_wrong.load(), 0) << "of " << handler_runs.load() << " handler parses";
  // The test shows something only if many parses were in fact interrupted.
  EXPECT_GT(interrupted.load(), 1000) << handler_runs.load() << " signals";
}

}  // namespace
