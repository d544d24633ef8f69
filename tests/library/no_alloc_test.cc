// SPDX-License-Identifier: MIT
// The library allocates no memory on any call. This process replaces malloc and its family and
// every operator new and delete, counts each call while counting is switched on, and runs
// thousands of parses and formatting calls in between: the count must stay at zero.
//
// Every allocation in the process counts, the C library's own included. tzset and the local
// conversions load the zone on first use; once it is loaded, and as long as TZ does not
// change, they allocate nothing more, so after one warm-up round any allocation at all is
// one that a call of the library caused. (When the program changes TZ, the C library
// allocates in tzset to read the new zone: that is the platform's cost, not the library's,
// and it stays outside what is measured here.)
//
// Sanitizers that replace malloc themselves (AddressSanitizer, ThreadSanitizer) leave no room
// for a second replacement, so under them the test skips.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <new>
#include <string>

#include "morva-time.h"
#include "scoped_tz.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MORVA_TIME_MALLOC_TAKEN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define MORVA_TIME_MALLOC_TAKEN 1
#endif
#endif

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

}  // namespace

#if !defined(MORVA_TIME_MALLOC_TAKEN)

namespace {
void note() {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

// The C library's own entry points, which these replacements forward to.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);

void* malloc(size_t size) {
  note();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  note();
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
  note();
  return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
  note();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  note();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
  note();
  void* p = __libc_memalign(alignment, size);
  if (p == nullptr) return ENOMEM;
  *out = p;
  return 0;
}
void free(void* p) {
  if (p != nullptr) note();
  __libc_free(p);
}
}

namespace {
void* counted_new(size_t size) {
  note();
  if (void* p = __libc_malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* counted_new(size_t size, std::align_val_t alignment) {
  note();
  if (void* p = __libc_memalign(static_cast<size_t>(alignment), size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void counted_delete(void* p) {
  if (p != nullptr) note();
  __libc_free(p);
}
}  // namespace

void* operator new(size_t size) { return counted_new(size); }
void* operator new[](size_t size) { return counted_new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  note();
  return __libc_malloc(size == 0 ? 1 : size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  note();
  return __libc_malloc(size == 0 ? 1 : size);
}
void* operator new(size_t size, std::align_val_t a) { return counted_new(size, a); }
void* operator new[](size_t size, std::align_val_t a) { return counted_new(size, a); }
void operator delete(void* p) noexcept { counted_delete(p); }
void operator delete[](void* p) noexcept { counted_delete(p); }
void operator delete(void* p, size_t) noexcept { counted_delete(p); }
void operator delete[](void* p, size_t) noexcept { counted_delete(p); }
void operator delete(void* p, std::align_val_t) noexcept { counted_delete(p); }
void operator delete[](void* p, std::align_val_t) noexcept { counted_delete(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { counted_delete(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { counted_delete(p); }

#endif  // !MORVA_TIME_MALLOC_TAKEN

namespace {

constexpr std::time_t kNow = 1623767025;  // 2021-06-15 14:23:45 UTC

// Successes and failures of every kind, with the longest clock time and a long comment, so
// that each path of the scanner, the grammar and the calendar arithmetic runs.
constexpr const char* kTexts[] = {
    "",
    "tomorrow 10am",
    "3 weeks ago",
    "next friday",
    "last month",
    "feb 25 2021 07:45:12 utc",
    "2021-02-25.10:30:00+05:30",
    "10:30:15.250-03:30",
    "10:30:15.250 pst",
    "20210225",
    "jan 31 1 month",
    "2001-02-29",
    "70000 days",
    "2147483647",
    "10:30 10:31",
    "a syntax error",
    "(a (long (nested) comment) that never ends",
    "e.s.t.....................",
    "abcdefghijklmnopqrstuvwxyz 10:30",
    "1 year 2 months 3 days 4 hours 5 minutes 6 seconds ago",
    "friday, feb 26 2021 11:59:59 pm",
    "2038-01-19 03:14:07 utc",
};

// The modern reading's texts: formats, phrases, zones named in the text (loaded in the first
// round), faults with suggestions, and the daylight-saving choices.
constexpr const char* kModernTexts[] = {
    "2024-03-10T14:22:01.123456789+05:30",
    "Sun, 10 Mar 2024 14:22:01 -0500 (EST)",
    "@1700000000.5",
    "2024-03-10 14:22 Europe/Paris",
    "2024-W10-7",
    "tomorrow at 5pm",
    "the day after tomorrow",
    "1 day 3 hours ago",
    "last day of next month",
    "in half an hour",
    "5pm IST",
    "10/11/12",
    "mar 8 2026 2:30am",
    "nov 1 2026 1:30am 1 day",
    "tomorow",
    "caf\xc3\xa9",
    "9999-12-31 1 day",
    "",
};

constexpr int32_t kDurations[] = {0, 59, 86400, 694861, 2147483647, -3661, -2147483647 - 1};
constexpr std::time_t kInstants[] = {0, 1000000000, 2147483647, -1, 1615705200};

// One round of every entry point over the whole corpus.
void one_round() {
  long sum = 0;
  char buf[64];
  char tiny[8];
  char report[2048];
  for (const char* text : kTexts) {
    sum += morva_getdate_explain_at(report, sizeof report, text, kNow);
    sum += morva_getdate_explain(tiny, sizeof tiny, text);
    sum += report[0];
    sum += morva_getdate(text);
    sum += morva_getdate_at(text, kNow);
    sum += morva_getdate_restricted(text, 1, 0);
    sum += morva_getdate_restricted(text, 0, 1);
    sum += morva_getdate_formatted(buf, sizeof buf, text, "%Y-%m-%d %T %Z");
    sum += buf[0];
    sum += morva_getdate_formatted(tiny, sizeof tiny, text, "%A %d %B %Y");
    sum += tiny[0];
    sum += morva_getdate_formatted(buf, sizeof buf, text, "");
    sum += buf[0];
    sum += morva_getdate_restricted_at(text, 1, 0, kNow);
    sum += morva_getdate_formatted_at(buf, sizeof buf, text, "%c %Z", kNow);
    sum += morva_getdate_cause_at(buf, sizeof buf, text, kNow);
    sum += buf[0];
  }
  // The modern calls, with a zone obtained before (obtaining it may allocate, once).
  static const morva_zone* const zones[] = {morva_zone_get("America/New_York"),
                                            morva_zone_get("UTC"), nullptr};
  for (const morva_zone* zone : zones) {
    for (int dst = MORVA_DST_COMPATIBLE; dst <= MORVA_DST_REJECT; ++dst) {
      morva_options o;
      morva_options_init(&o);
      o.zone = zone;
      o.dst = dst;
      o.has_now = 1;
      o.now_seconds = kNow;
      o.flags = dst == MORVA_DST_REJECT ? MORVA_PARSE_STRICT : 0;
      for (const char* text : kModernTexts) {
        morva_result r;
        sum += morva_parse(text, &o, &r);
        sum += static_cast<long>(morva_result_zone(buf, sizeof buf, &r));
        sum += morva_parse_n(text, std::strlen(text), &o, &r);
        sum += morva_parse_explain(report, sizeof report, text, &o, &r);
        sum += report[0];
        sum += static_cast<long>(morva_error_message(buf, sizeof buf, text, &r));
        sum += buf[0];
        sum += static_cast<long>(morva_format(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S.%N%:z %Z",
                                              r.seconds, r.nanoseconds, zone));
        sum += buf[0];
      }
    }
  }
  {
    // The batch calls over the same texts, with the clock as now and with a given one.
    constexpr std::size_t kCount = std::size(kModernTexts);
    int64_t seconds[kCount];
    int32_t nanoseconds[kCount];
    int32_t errors[kCount];
    morva_options o;
    morva_options_init(&o);
    sum += static_cast<long>(
        morva_parse_batch(kModernTexts, nullptr, kCount, &o, seconds, nanoseconds, errors));
    o.has_now = 1;
    o.now_seconds = kNow;
    sum += static_cast<long>(
        morva_parse_batch(kModernTexts, nullptr, kCount, &o, seconds, nanoseconds, errors));
    sum += errors[0];
  }
  {
    // Every date inside a text of mail and log lines, with the clock as now and with a given one.
    static const char kMail[] =
        "let's meet next friday at 5pm, or Tue, 10 Mar 2026 09:15:00 -0500 (EST); "
        "May I say 3/4 of 16:9 at 10.0.0.1 costs $10.50?\n"
        "Mar 10 14:22:01 web01 sshd[1234]: {\"ts\": \"2026-03-10T14:00:00.5Z\"} in 3 days";
    morva_options o;
    morva_options_init(&o);
    for (int pinned = 0; pinned < 2; ++pinned) {
      o.has_now = pinned;
      o.now_seconds = kNow;
      std::size_t at = 0;
      std::size_t start = 0;
      std::size_t end = 0;
      morva_result r;
      while (morva_find(kMail, sizeof kMail - 1, at, &o, &start, &end, &r) == 0) {
        sum += static_cast<long>(r.seconds);
        at = end;
      }
    }
  }
  for (const int32_t d : kDurations) {
    sum += morva_time_diffstr(&d)[0];
    sum += morva_time_valstr(d)[0];
  }
  for (const std::time_t& t : kInstants) {
    for (const char* s :
         {morva_time_isostr(&t), morva_time_isostr_utc(&t), morva_time_isostr_nolocal(&t)}) {
      if (s != nullptr) sum += s[0];
    }
  }
  // The results go nowhere; the sink only keeps the reads of the returned texts.
  asm volatile("" : : "r"(sum) : "memory");
}

class NoAllocation : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(MORVA_TIME_MALLOC_TAKEN)
    GTEST_SKIP() << "a sanitizer replaces malloc in this build, so allocations cannot be counted";
#endif
  }
  ScopedTz tz_{kNewYork};
};

// Without this the test could pass because the replacements were never linked in.
TEST_F(NoAllocation, TheCountersSeeAllocations) {
  counting = true;
  allocations = 0;
  char* copy = strdup("an allocation inside the C library");
  const long after_strdup = allocations.load();
  free(copy);
  const long after_free = allocations.load();
  void* raw = ::operator new(32);
  const long after_new = allocations.load();
  ::operator delete(raw);
  const long after_delete = allocations.load();
  counting = false;
  EXPECT_EQ(after_strdup, 1);
  EXPECT_EQ(after_free, 2);
  EXPECT_EQ(after_new, 3);
  EXPECT_EQ(after_delete, 4);
}

TEST_F(NoAllocation, ParsingAndFormattingAllocateNothing) {
  one_round();  // loads the zone and anything else the C library does once per process
  counting = true;
  allocations = 0;
  for (int round = 0; round < 200; ++round) one_round();
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
}

// The same in the other kinds of local zone: TZ unset (the system zone file, checked once a
// second), zone files of the zone database, and zones whose daylight saving is not one hour
// ahead. (A TZ value that only the C library reads exactly, such as "ABC5DEF", is converted
// with tzset at each call, and glibc's tzset copies such a value anew each time: that
// allocation is the platform's, so it is left out here.)
TEST_F(NoAllocation, InEveryKindOfLocalZone) {
  const char* zones[] = {nullptr, "America/New_York", "Europe/Dublin", "Australia/Lord_Howe",
                         kDublin};
  for (const char* zone : zones) {
    ScopedTz tz(zone);
    one_round();
    counting = true;
    allocations = 0;
    for (int round = 0; round < 20; ++round) one_round();
    counting = false;
    EXPECT_EQ(allocations.load(), 0) << (zone == nullptr ? "TZ unset" : zone);
  }
}

}  // namespace
