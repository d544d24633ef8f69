// SPDX-License-Identifier: MIT
// Eight threads parse and format the same mixed corpus thousands of times at once. Every
// result must equal the one the same call gave on a single thread before: a field of the
// parse state, the month-length table or a text buffer shared between threads would let one
// thread's call leak into another's. Under ThreadSanitizer the same run also proves that no
// two threads touch the same memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "morva-time.h"
#include "scoped_tz.h"

namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 60;
constexpr std::time_t kNow = 1623767025;  // 2021-06-15 14:23:45 UTC, a Tuesday

// Texts with a pinned "now": relative items, weekdays, defaults and failures of every kind,
// so that threads run through different paths of the parser at the same moment.
constexpr const char* kPinnedTexts[] = {
    "",
    "tomorrow 10am",
    "3 weeks ago",
    "next friday",
    "last month",
    "feb 29",
    "10:30pm",
    "1 year 2 months 3 days 4 hours ago",
    "friday 23:59:59",
    "now",
    "2 fortnights",
    "70000 days",
    "2147483647",
    "10:30 10:31",
    "fri sat",
    "(comment) 5",
    "jan 31 1 month",
    "last sunday 12am",
};

// Texts whose result does not depend on the clock, for the entry points that read it:
// complete dates, with and without zone and clock time, and texts that fail.
constexpr const char* kAbsoluteTexts[] = {
    "2021-02-25",
    "20210225",
    "feb 25 2021 07:45:12 utc",
    "2021-02-25.10:30:00+05:30",
    "2000-02-29 12:00",
    "2001-02-29",
    "12/31/1999 23:59:59 -0500",
    "25 december 2037 6pm pst",
    "1970-01-01 00:00:00 utc",
    "2038-01-19 03:14:06 utc",
    "2038-01-19 03:14:07 utc",
    "march 14, 2021 2:30am",
    "nov 7 2021 1:30am",
    "july 4 1976 noon",
    "2021-02-25 3 days",
    "2021-02-25.10:30",
    "friday, feb 26 2021 10:30pm",
    "5 45",
    "1969-12-31 23:59:59 utc",
    "1969-12-31 19:00:00 est",
};

constexpr int32_t kDurations[] = {0,     59,     3661,   86399,  86400,
                                  90061, 604799, 604800, 694861, 2147483647,
                                  -1,    -90,    -3661,  -86400, -2147483647 - 1};

constexpr std::time_t kInstants[] = {0,          1000000000, 2147483647, 1615705200,
                                     1636264800, 951782400,  -1,         68256000};

std::string str(const char* p) { return p == nullptr ? std::string("(null)") : std::string(p); }

// One unit of work; its whole outcome as one string, so that a single comparison tells
// whether anything differed.
using Job = std::string (*)(size_t index);

std::string pinned_job(size_t i) {
  char report[2048];
  const int32_t explained = morva_getdate_explain_at(report, sizeof report, kPinnedTexts[i], kNow);
  return std::to_string(morva_getdate_at(kPinnedTexts[i], kNow)) + ' ' + std::to_string(explained) +
         '\n' + report;
}

std::string absolute_job(size_t i) {
  const char* text = kAbsoluteTexts[i];
  std::string out = std::to_string(morva_getdate_at(text, kNow));
  for (int flags = 0; flags < 4; ++flags) {
    out += ' ';
    out += std::to_string(morva_getdate_restricted(text, flags & 1, flags & 2));
  }
  char buf[96];
  int rc = morva_getdate_formatted(buf, sizeof buf, text, "%Y-%m-%d %H:%M:%S %Z %A %j");
  out += '|' + std::to_string(rc) + ' ' + buf;
  // Too small for the date: the failure message, cut to fit.
  char small[12];
  rc = morva_getdate_formatted(small, sizeof small, text, "%A %d %B %Y");
  out += '|' + std::to_string(rc) + ' ' + small;
  return out;
}

std::string strings_job(size_t i) {
  const int32_t d = kDurations[i % std::size(kDurations)];
  const std::time_t t = kInstants[i % std::size(kInstants)];
  // Each buffer is read back only after the others have been written, and after a parse: a
  // shared buffer would by then hold another call's text.
  const char* by_pointer = morva_time_diffstr(&d);
  const std::string duration = str(by_pointer);
  const char* local = morva_time_isostr(&t);
  const char* utc = morva_time_isostr_utc(&t);
  const char* utc_zone = morva_time_isostr_nolocal(&t);
  const int32_t parsed = morva_getdate_at("next tuesday 10:30", kNow);
  std::string out = duration + '|' + str(morva_time_valstr(d)) + '|' + str(local) + '|' + str(utc) +
                    '|' + str(utc_zone) + '|' + std::to_string(parsed);
  if (std::strcmp(by_pointer, duration.c_str()) != 0) out += " (duration buffer changed)";
  return out;
}

struct Task {
  Job job;
  size_t index;
};

std::vector<Task> all_tasks() {
  std::vector<Task> tasks;
  for (size_t i = 0; i < std::size(kPinnedTexts); ++i) tasks.push_back({pinned_job, i});
  for (size_t i = 0; i < std::size(kAbsoluteTexts); ++i) tasks.push_back({absolute_job, i});
  for (size_t i = 0; i < std::size(kDurations) * std::size(kInstants); ++i)
    tasks.push_back({strings_job, i});
  return tasks;
}

struct Mismatch {
  size_t task;
  std::string got;
};

TEST(Threads, ConcurrentCallsGiveTheSingleThreadedResults) {
  ScopedTz tz(kNewYork);
  const std::vector<Task> tasks = all_tasks();

  std::vector<std::string> expected;
  expected.reserve(tasks.size());
  for (const Task& t : tasks) expected.push_back(t.job(t.index));

  std::vector<std::vector<Mismatch>> mismatches(kThreads);
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int n = 0; n < kThreads; ++n) {
    threads.emplace_back([&tasks, &expected, &mine = mismatches[static_cast<size_t>(n)], n] {
      // Each thread walks the corpus in its own order, so that different calls overlap.
      std::mt19937 gen(static_cast<uint32_t>(1000 + n));
      std::vector<size_t> order(tasks.size());
      for (size_t i = 0; i < order.size(); ++i) order[i] = i;
      for (int round = 0; round < kRounds; ++round) {
        std::shuffle(order.begin(), order.end(), gen);
        for (const size_t i : order) {
          std::string got = tasks[i].job(tasks[i].index);
          if (got != expected[i] && mine.size() < 5) mine.push_back({i, std::move(got)});
        }
      }
    });
  }
  for (std::thread& t : threads) t.join();

  for (int n = 0; n < kThreads; ++n) {
    for (const Mismatch& m : mismatches[static_cast<size_t>(n)]) {
      ADD_FAILURE() << "thread " << n << ", task " << m.task << ": got \"" << m.got
                    << "\", single-threaded \"" << expected[m.task] << "\"";
    }
  }
}

// The same thread's buffers keep their texts while other threads write theirs: a pointer
// taken before the others start reads the same text after they have all finished.
TEST(Threads, ResultPointersStayValidWhileOtherThreadsFormat) {
  ScopedTz tz(kUtc);
  const std::time_t t = 1000000000;
  const char* utc = morva_time_isostr_utc(&t);
  const char* duration = morva_time_valstr(694861);
  ASSERT_NE(utc, nullptr);
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int n = 0; n < kThreads; ++n) {
    threads.emplace_back([n] {
      for (int i = 0; i < 1000; ++i) {
        const std::time_t other = std::time_t{86400} * (n * 1000 + i);
        morva_time_isostr_utc(&other);
        morva_time_valstr(n * 1000 + i);
      }
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_STREQ(utc, "2001-09-09-01:46:40");
  EXPECT_STREQ(duration, "1w1d 01:01");
}

}  // namespace
