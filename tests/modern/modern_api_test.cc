// SPDX-License-Identifier: MIT
// The calls for programs and bindings: texts with their length (read where nothing after the
// text can be read), the batch calls over every layout against one parse at a time, and the
// zone of a result for each kind of zone.
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "civil_time.h"
#include "modern_parse.h"
#include "morva-time.h"
#include "scoped_tz.h"

namespace {

// 2027-01-01 00:00:00 UTC, a reader of old logs.
constexpr int64_t kNow = 1798761600;

// A text copied to the very end of a readable page that a PROT_NONE page follows, so that a
// read of one byte past its end faults.
class GuardedText {
 public:
  GuardedText() {
    page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* m = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) std::abort();
    base_ = static_cast<char*>(m);
    if (mprotect(base_ + page_, page_, PROT_NONE) != 0) std::abort();
  }
  GuardedText(const GuardedText&) = delete;
  GuardedText& operator=(const GuardedText&) = delete;
  GuardedText(GuardedText&&) = delete;
  GuardedText& operator=(GuardedText&&) = delete;
  ~GuardedText() { munmap(base_, 2 * page_); }

  // The bytes of text, ending where the guard page begins.
  const char* place(const std::string& text) {
    if (text.size() > page_) std::abort();
    char* at = base_ + page_ - text.size();
    text.copy(at, text.size());
    return at;
  }

 private:
  std::size_t page_ = 0;
  char* base_ = nullptr;
};

void expect_same(const morva_result& a, const morva_result& b, const std::string& what) {
  EXPECT_EQ(a.error, b.error) << what;
  EXPECT_EQ(a.seconds, b.seconds) << what;
  EXPECT_EQ(a.nanoseconds, b.nanoseconds) << what;
  EXPECT_EQ(a.utc_offset, b.utc_offset) << what;
  EXPECT_EQ(a.fields, b.fields) << what;
  EXPECT_EQ(a.warnings, b.warnings) << what;
  EXPECT_EQ(a.error_column, b.error_column) << what;
  EXPECT_EQ(a.error_length, b.error_length) << what;
}

// Texts that reach every way the modern reading reads a text's last bytes: the fast reader's
// shapes and their near misses, numbers, words, a zone name, 'T', signs, an epoch, comments.
const char* const kTexts[] = {
    "2024-03-10T14:22:01Z",
    "2024-03-10 14:22:01",
    "2024-03-10T14:22:01.123456789-08:00",
    "2024-03-10T14:22:01+0530",
    "2024-03-10T14:22:01 +05",
    "2024-03-10T14:22:01 ",
    "2024-03-10T14:22:01.",
    "2024-03-10T14:22:01.1234567891",
    "2024-03-10T14:22",
    "2024-03-10t14:22:01z",
    "2024-03-10",
    "2024-W10-7",
    "2024-070",
    "20240310T142201Z",
    "10:00 Europe/Paris",
    "10:00 Europe/",
    "2024-03-10 14:22:01 America/Argentina/Buenos_Aires",
    "@1700000000",
    "@-1.5",
    "@",
    "now",
    "now -",
    "now - 1 day",
    "in 3 days",
    "3 days ago",
    "next friday",
    "last day of next month",
    "tomorrow at 5pm",
    "tomorrow at",
    "noon (lunch",
    "noon (lunch)",
    "2147483648",
    "12345",
    "friday",
    "fri.",
    "e.s.t.",
    "10:30 EST",
    "10:30 z",
    "10:30 q",
    "caf\xc3\xa9",
    "10\x01",
    "Sun, 10 Mar 2024 14:22:01 -0500",
    "t",
    "5t",
    "",
    " ",
};

TEST(ParseN, ReadsNothingPastTheEnd) {
  GuardedText guard;
  const morva_options o = pinned_options("America/New_York", kNow);
  for (const char* text : kTexts) {
    const std::string s(text);
    // Every prefix, each ending at the guard page: no read past it, and the result of the same
    // bytes with a NUL after them.
    for (std::size_t n = 0; n <= s.size(); ++n) {
      const std::string prefix = s.substr(0, n);
      morva_result bounded{};
      morva_result terminated{};
      const int a = morva_parse_n(guard.place(prefix), n, &o, &bounded);
      const int b = morva_parse(prefix.c_str(), &o, &terminated);
      EXPECT_EQ(a, b) << "'" << prefix << "'";
      expect_same(bounded, terminated, "'" + prefix + "'");
      if (a != 0) {
        char m1[512];
        char m2[512];
        morva_error_message(m1, sizeof m1, prefix.c_str(), &bounded);
        morva_error_message(m2, sizeof m2, prefix.c_str(), &terminated);
        EXPECT_STREQ(m1, m2) << "'" << prefix << "'";
      }
    }
  }
}

TEST(ParseN, ReadsTheRangeNotTheString) {
  // The bytes after the range change nothing, and a range that stops inside a text reads only
  // what it holds (results worked by hand: 2024-03-10 is 19792 days after the epoch).
  const morva_options o = pinned_options("UTC", kNow);
  const char text[] = "2024-03-10T14:22:01Z and more";
  morva_result r{};
  ASSERT_EQ(morva_parse_n(text, 20, &o, &r), 0);
  EXPECT_EQ(r.seconds, int64_t{19792} * 86400 + int64_t{14} * 3600 + int64_t{22} * 60 + 1);
  ASSERT_EQ(morva_parse_n(text, 10, &o, &r), 0);
  EXPECT_EQ(r.seconds, int64_t{19792} * 86400);
  EXPECT_EQ(morva_parse(text, &o, &r), -1);
}

TEST(ParseN, ANulInsideIsAFaultAtItsColumn) {
  struct Case {
    std::string text;
    int32_t column;
  };
  const Case kCases[] = {
      {std::string("\0", 1), 1},
      {std::string("now\0", 4), 4},
      {std::string("2024\0-03-10", 11), 5},
      {std::string("2024-03-10T14:22:01Z\0", 21), 21},
      {std::string("10:00 Europe/Paris\0x", 20), 19},
      // The NUL is named even where an earlier byte would have failed the text.
      {std::string("xyzzy \0", 7), 7},
  };
  GuardedText guard;
  const morva_options o = pinned_options("UTC", kNow);
  for (const Case& c : kCases) {
    morva_result r{};
    EXPECT_EQ(morva_parse_n(guard.place(c.text), c.text.size(), &o, &r), -1) << c.column;
    EXPECT_EQ(r.error, MORVA_ERROR_BYTE) << c.column;
    EXPECT_EQ(r.error_column, c.column);
    EXPECT_EQ(r.error_length, 1) << c.column;
    char m[256];
    morva_error_message(m, sizeof m, c.text.c_str(), &r);
    EXPECT_NE(std::strstr(m, "0x00"), nullptr) << m;
  }
}

TEST(ParseN, EmptyAndNull) {
  const morva_options o = pinned_options("UTC", kNow);
  morva_result empty{};
  morva_result by_parse{};
  EXPECT_EQ(morva_parse_n("", 0, &o, &empty), morva_parse("", &o, &by_parse));
  expect_same(empty, by_parse, "the empty text");
  EXPECT_NE(empty.error, MORVA_OK);
  // Zero bytes of a longer text are the empty text too.
  morva_result zero{};
  morva_parse_n("now", 0, &o, &zero);
  expect_same(zero, by_parse, "no bytes of 'now'");
  morva_result null_text{};
  EXPECT_EQ(morva_parse_n(nullptr, 0, &o, &null_text), -1);
  EXPECT_EQ(null_text.error, MORVA_ERROR_ARGUMENT);
  EXPECT_EQ(morva_parse_n("now", 3, &o, nullptr), -1);
}

// ---- Batches -------------------------------------------------------------------------------

struct Expected {
  std::vector<int64_t> seconds;
  std::vector<int32_t> nanos;
  std::vector<int32_t> errors;
  std::size_t failed = 0;
};

Expected one_by_one(const std::vector<std::string>& texts, const morva_options& o) {
  Expected e;
  for (const std::string& t : texts) {
    morva_result r{};
    const int status = morva_parse_n(t.data(), t.size(), &o, &r);
    e.seconds.push_back(status == 0 ? r.seconds : 0);
    e.nanos.push_back(status == 0 ? r.nanoseconds : 0);
    e.errors.push_back(r.error);
    if (status != 0) ++e.failed;
  }
  return e;
}

std::vector<std::string> batch_texts() {
  std::vector<std::string> texts(std::begin(kTexts), std::end(kTexts));
  texts.emplace_back("now\0", 4);
  texts.emplace_back("2024-03-10\0T14:22", 17);
  return texts;
}

// The arrays a batch call writes, filled with a value no call writes, to see what it left.
struct Out {
  explicit Out(std::size_t n) : seconds(n, -7), nanos(n, -7), errors(n, -7) {}
  std::vector<int64_t> seconds;
  std::vector<int32_t> nanos;
  std::vector<int32_t> errors;
  bool untouched() const {
    for (std::size_t i = 0; i < seconds.size(); ++i)
      if (seconds[i] != -7 || nanos[i] != -7 || errors[i] != -7) return false;
    return true;
  }
};

void expect_as_one_by_one(const Out& out, const Expected& e, std::size_t failed,
                          const char* layout) {
  EXPECT_EQ(failed, e.failed) << layout;
  EXPECT_EQ(out.seconds, e.seconds) << layout;
  EXPECT_EQ(out.nanos, e.nanos) << layout;
  EXPECT_EQ(out.errors, e.errors) << layout;
}

TEST(Batch, EveryLayoutGivesWhatEachTextGivesAlone) {
  const std::vector<std::string> texts = batch_texts();
  const std::size_t n = texts.size();
  for (const char* zone : {"UTC", "America/New_York", "Australia/Lord_Howe", "local"}) {
    const ScopedTz tz("Europe/Dublin");
    const morva_options o = pinned_options(zone, kNow);
    const Expected e = one_by_one(texts, o);
    ASSERT_GT(e.failed, 0u);
    ASSERT_LT(e.failed, n);

    std::string data;
    std::vector<int32_t> off32{0};
    std::vector<int64_t> off64{0};
    std::vector<const char*> pointers;
    std::vector<std::size_t> lengths;
    for (const std::string& t : texts) {
      data += t;
      off32.push_back(static_cast<int32_t>(data.size()));
      off64.push_back(static_cast<int64_t>(data.size()));
    }
    for (std::size_t i = 0; i < n; ++i) {
      pointers.push_back(data.data() + off64[i]);
      lengths.push_back(texts[i].size());
    }
    // The data buffer ends at a guard page, so that the last text has nothing after it.
    GuardedText guard;
    const char* guarded = guard.place(data);

    Out a(n);
    expect_as_one_by_one(a, e,
                         morva_parse_batch_offsets32(guarded, off32.data(), n, &o, a.seconds.data(),
                                                     a.nanos.data(), a.errors.data()),
                         "offsets32");
    Out b(n);
    expect_as_one_by_one(b, e,
                         morva_parse_batch_offsets64(guarded, off64.data(), n, &o, b.seconds.data(),
                                                     b.nanos.data(), b.errors.data()),
                         "offsets64");
    Out c(n);
    expect_as_one_by_one(c, e,
                         morva_parse_batch(pointers.data(), lengths.data(), n, &o, c.seconds.data(),
                                           c.nanos.data(), c.errors.data()),
                         "pointers");
    // Any array may be left out; the count of failures stays.
    EXPECT_EQ(morva_parse_batch_offsets32(guarded, off32.data(), n, &o, nullptr, nullptr, nullptr),
              e.failed);
    Out d(n);
    EXPECT_EQ(
        morva_parse_batch(pointers.data(), lengths.data(), n, &o, nullptr, d.nanos.data(), nullptr),
        e.failed);
    EXPECT_EQ(d.nanos, e.nanos);
  }
}

TEST(Batch, NulTerminatedTextsAndNullPointers) {
  const morva_options o = pinned_options("UTC", kNow);
  const char* texts[] = {"2024-03-10T14:22:01Z", nullptr, "tomorow", "@86400"};
  Out out(4);
  EXPECT_EQ(morva_parse_batch(texts, nullptr, 4, &o, out.seconds.data(), out.nanos.data(),
                              out.errors.data()),
            2u);
  EXPECT_EQ(out.seconds, (std::vector<int64_t>{utc(2024, 3, 10, 14, 22, 1), 0, 0, 86400}));
  EXPECT_EQ(out.errors, (std::vector<int32_t>{MORVA_OK, MORVA_ERROR_ARGUMENT,
                                              MORVA_ERROR_UNKNOWN_WORD, MORVA_OK}));
}

TEST(Batch, OneNowForTheWholeCall) {
  // With no now given, the clock is read once: every "now" of the batch is the same instant,
  // within the clock readings around the call.
  morva_options o;
  morva_options_init(&o);
  o.zone = morva_zone_get("UTC");
  const std::vector<std::string> texts(500, "now");
  std::string data;
  std::vector<int64_t> offsets{0};
  for (const std::string& t : texts) {
    data += t;
    offsets.push_back(static_cast<int64_t>(data.size()));
  }
  Out out(texts.size());
  // The clock the library reads: time() may lag it by a tick (glibc reads a coarser clock).
  const auto realtime_seconds = [] {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec);
  };
  const int64_t before = realtime_seconds();
  EXPECT_EQ(morva_parse_batch_offsets64(data.data(), offsets.data(), texts.size(), &o,
                                        out.seconds.data(), out.nanos.data(), out.errors.data()),
            0u);
  const int64_t after = realtime_seconds();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(out.seconds[i], out.seconds[0]);
    EXPECT_EQ(out.nanos[i], out.nanos[0]);
  }
  EXPECT_GE(out.seconds[0], before);
  EXPECT_LE(out.seconds[0], after);
}

TEST(Batch, ArgumentsThatCannotBeReadWriteNothing) {
  const morva_options good = pinned_options("UTC", kNow);
  morva_options bad = good;
  bad.size = 2;
  static constexpr char data[] = "nowtoday";
  static constexpr int32_t offsets[] = {0, 3, 8};
  static constexpr int32_t decreasing[] = {0, 5, 3};
  static constexpr int32_t negative[] = {-1, 3, 8};
  static constexpr int64_t decreasing64[] = {0, 5, 3};
  static constexpr const char* texts[] = {"now", "today"};
  constexpr auto kUnreadable = static_cast<std::size_t>(-1);
  struct Case {
    const char* what;
    std::size_t (*call)(Out& out, const morva_options* o);
    const morva_options* options;
  };
  const Case kCases[] = {
      {"bad options",
       [](Out& out, const morva_options* o) {
         return morva_parse_batch_offsets32(data, offsets, 2, o, out.seconds.data(),
                                            out.nanos.data(), out.errors.data());
       },
       &bad},
      {"null offsets",
       [](Out& out, const morva_options* o) {
         return morva_parse_batch_offsets32(data, nullptr, 2, o, out.seconds.data(),
                                            out.nanos.data(), out.errors.data());
       },
       &good},
      {"decreasing offsets",
       [](Out& out, const morva_options* o) {
         return morva_parse_batch_offsets32(data, decreasing, 2, o, out.seconds.data(),
                                            out.nanos.data(), out.errors.data());
       },
       &good},
      {"decreasing 64-bit offsets",
       [](Out& out, const morva_options* o) {
         return morva_parse_batch_offsets64(data, decreasing64, 2, o, out.seconds.data(),
                                            out.nanos.data(), out.errors.data());
       },
       &good},
      {"a negative offset",
       [](Out& out, const morva_options* o) {
         return morva_parse_batch_offsets32(data, negative, 2, o, out.seconds.data(),
                                            out.nanos.data(), out.errors.data());
       },
       &good},
      {"null data with texts",
       [](Out& out, const morva_options* o) {
         return morva_parse_batch_offsets32(nullptr, offsets, 2, o, out.seconds.data(),
                                            out.nanos.data(), out.errors.data());
       },
       &good},
      {"null texts",
       [](Out& out, const morva_options* o) {
         return morva_parse_batch(nullptr, nullptr, 2, o, out.seconds.data(), out.nanos.data(),
                                  out.errors.data());
       },
       &good},
      {"bad options with pointers",
       [](Out& out, const morva_options* o) {
         return morva_parse_batch(texts, nullptr, 2, o, out.seconds.data(), out.nanos.data(),
                                  out.errors.data());
       },
       &bad},
  };
  for (const Case& c : kCases) {
    Out out(2);
    EXPECT_EQ(c.call(out, c.options), kUnreadable) << c.what;
    EXPECT_TRUE(out.untouched()) << c.what;
  }
  // No texts: nothing read, nothing written, no failure.
  EXPECT_EQ(morva_parse_batch_offsets32(nullptr, nullptr, 0, &good, nullptr, nullptr, nullptr), 0u);
  EXPECT_EQ(morva_parse_batch(nullptr, nullptr, 0, &good, nullptr, nullptr, nullptr), 0u);
  // Empty texts with no data buffer, as Arrow may lay them out.
  const int32_t empty[] = {4, 4, 4};
  Out out(2);
  EXPECT_EQ(morva_parse_batch_offsets32(nullptr, empty, 2, &good, out.seconds.data(),
                                        out.nanos.data(), out.errors.data()),
            2u);
  morva_result r{};
  morva_parse("", &good, &r);
  EXPECT_EQ(out.errors, (std::vector<int32_t>{r.error, r.error}));
}

// ---- The zone of a result --------------------------------------------------------------------

std::string result_zone(const morva_result& r) {
  char buf[128];
  const std::size_t n = morva_result_zone(buf, sizeof buf, &r);
  EXPECT_EQ(n, std::strlen(buf));
  return buf;
}

TEST(ResultZone, EachKindOfZone) {
  struct Case {
    const char* text;
    const char* options_zone;
    const char* expected;
  };
  const Case kCases[] = {
      // The zone the text names, whatever the options say.
      {"2024-03-10 14:22:01 Europe/Paris", "UTC", "Europe/Paris"},
      {"10:00 Pacific/Chatham", "America/New_York", "Pacific/Chatham"},
      {"1890-06-01 12:00 Europe/Amsterdam", "UTC", "Europe/Amsterdam"},
      // An offset or an abbreviation of the text: its offset; zero is UTC.
      {"2024-03-10T14:22:01+05:30", "Europe/Paris", "+05:30"},
      {"2024-03-10T14:22:01-09:30", "Europe/Paris", "-09:30"},
      {"2024-03-10T14:22:01Z", "Europe/Paris", "UTC"},
      {"2024-03-10T14:22:01-00:00", "Europe/Paris", "UTC"},
      {"2024-01-10 10:30 EST", "America/New_York", "-05:00"},
      // Else the options' zone.
      {"2024-03-10 14:22:01", "America/New_York", "America/New_York"},
      {"2024-03-10 14:22:01", "Australia/Lord_Howe", "Australia/Lord_Howe"},
      {"tomorrow", "UTC", "UTC"},
      {"tomorrow", "Z", "UTC"},
      {"tomorrow", "+05:30", "+05:30"},
      {"tomorrow", "-0800", "-08:00"},
      {"@1700000000", "Europe/Dublin", "Europe/Dublin"},
  };
  for (const Case& c : kCases) {
    const ModernRun run = modern_parse(c.text, c.options_zone, kNow);
    ASSERT_EQ(run.status, 0) << c.text << ": " << run.message;
    EXPECT_EQ(result_zone(run.result), c.expected) << c.text << " in " << c.options_zone;
  }
}

TEST(ResultZone, TheProcessZone) {
  struct Case {
    const char* tz;
    const char* text;
    const char* expected;
  };
  const std::string dublin_path = "/usr/share/zoneinfo/Europe/Dublin";
  const Case kCases[] = {
      {"Europe/Dublin", "2024-07-01 12:00", "Europe/Dublin"},
      {":Pacific/Chatham", "2024-07-01 12:00", "Pacific/Chatham"},
      {"Australia/Lord_Howe", "2024-01-01 12:00", "Australia/Lord_Howe"},
      {dublin_path.c_str(), "2024-07-01 12:00", "Europe/Dublin"},
      {"", "2024-07-01 12:00", "UTC"},
      {":", "2024-07-01 12:00", "UTC"},
      // A POSIX text names no zone of the database: its offset at the result's instant.
      {"EST5EDT,M3.2.0,M11.1.0", "2024-01-10 12:00", "-05:00"},
      {"EST5EDT,M3.2.0,M11.1.0", "2024-07-10 12:00", "-04:00"},
      {"<+0530>-5:30", "2024-07-10 12:00", "+05:30"},
      // Amsterdam's mean time before 1892, 19 minutes 32 seconds east, as a POSIX text.
      {"LMT-0:19:32", "2024-07-10 12:00", "+00:19:32"},
  };
  for (const Case& c : kCases) {
    const ScopedTz tz(c.tz);
    morva_options o;
    morva_options_init(&o);
    o.has_now = 1;
    o.now_seconds = kNow;
    for (const morva_zone* zone :
         {static_cast<const morva_zone*>(nullptr), morva_zone_get("local")}) {
      o.zone = zone;
      morva_result r{};
      ASSERT_EQ(morva_parse(c.text, &o, &r), 0) << c.tz;
      EXPECT_EQ(result_zone(r), c.expected) << "TZ=" << c.tz;
    }
  }
}

// The name of the process's zone is the name of the zone the thread reads in, though the thread
// keeps it between calls: another TZDIR counts at once (the same TZ, and so the same zone, then
// names no file there), while a link that TZ names, pointed at another zone, changes neither the
// zone read for TZ's text (as with glibc) nor its name.
TEST(ResultZone, TheProcessZoneNameFollowsItsZone) {
  morva_options o;
  morva_options_init(&o);
  o.has_now = 1;
  o.now_seconds = kNow;
  morva_result r{};
  {
    const ScopedTz tz("Europe/Paris");
    ASSERT_EQ(morva_parse("2024-07-01 12:00", &o, &r), 0);
    EXPECT_EQ(result_zone(r), "Europe/Paris");
    char empty_dir[] = "/tmp/morva-tzdir-XXXXXX";
    ASSERT_NE(mkdtemp(empty_dir), nullptr);
    const char* const kept = std::getenv("TZDIR");
    const std::string previous = kept != nullptr ? kept : "";
    ASSERT_EQ(setenv("TZDIR", empty_dir, 1), 0);
    EXPECT_EQ(result_zone(r), "+02:00");
    // The caller's TZDIR, as it was.
    ASSERT_EQ(kept != nullptr ? setenv("TZDIR", previous.c_str(), 1) : unsetenv("TZDIR"), 0);
    EXPECT_EQ(result_zone(r), "Europe/Paris");
    rmdir(empty_dir);
  }
  char dir[] = "/tmp/morva-link-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string link = std::string(dir) + "/localtime";
  const std::string next = std::string(dir) + "/next";
  ASSERT_EQ(symlink("/usr/share/zoneinfo/Europe/Dublin", link.c_str()), 0);
  {
    const ScopedTz tz(link.c_str());
    ASSERT_EQ(morva_parse("2024-07-01 12:00", &o, &r), 0);
    EXPECT_EQ(result_zone(r), "Europe/Dublin");
    ASSERT_EQ(symlink("/usr/share/zoneinfo/Asia/Tokyo", next.c_str()), 0);
    ASSERT_EQ(rename(next.c_str(), link.c_str()), 0);
    // Past the clock second of the first parse, at which the engine would look at a file again.
    const time_t start = time(nullptr);
    while (time(nullptr) == start) usleep(20000);
    ASSERT_EQ(morva_parse("2024-07-01 12:00", &o, &r), 0);
    EXPECT_EQ(r.utc_offset, 3600);
    EXPECT_EQ(result_zone(r), "Europe/Dublin");
  }
  unlink(link.c_str());
  rmdir(dir);
}

TEST(ResultZone, TheSystemZoneWithTzUnset) {
  // The name that /etc/localtime links to below the zone directory, else the offset.
  char target[PATH_MAX];
  char dir[PATH_MAX];
  std::string expected;
  if (realpath("/etc/localtime", target) != nullptr &&
      realpath("/usr/share/zoneinfo", dir) != nullptr) {
    const std::size_t d = std::strlen(dir);
    char link[PATH_MAX];
    const bool is_link = readlink("/etc/localtime", link, sizeof link) > 0;
    if (is_link && std::strncmp(target, dir, d) == 0 && target[d] == '/') expected = target + d + 1;
  }
  const ScopedTz tz(nullptr);
  morva_options o;
  morva_options_init(&o);
  o.has_now = 1;
  o.now_seconds = kNow;
  morva_result r{};
  ASSERT_EQ(morva_parse("2024-07-01 12:00", &o, &r), 0);
  if (expected.empty()) {
    const int32_t a = r.utc_offset < 0 ? -r.utc_offset : r.utc_offset;
    char offset[32];
    std::snprintf(offset, sizeof offset, "%c%02d:%02d", r.utc_offset < 0 ? '-' : '+', a / 3600,
                  a / 60 % 60);
    expected = r.utc_offset == 0 ? "UTC" : offset;
  }
  EXPECT_EQ(result_zone(r), expected);
}

TEST(ResultZone, CutAsSnprintfCuts) {
  const ModernRun run = modern_parse("10:00 America/Argentina/Buenos_Aires", "UTC", kNow);
  ASSERT_EQ(run.status, 0);
  char buf[8];
  EXPECT_EQ(morva_result_zone(buf, sizeof buf, &run.result), 30u);
  EXPECT_STREQ(buf, "America");
  EXPECT_EQ(morva_result_zone(nullptr, 0, &run.result), 30u);
}

TEST(ResultZone, NothingForWhatIsNotASuccessfulResult) {
  morva_result zeroed{};
  const ModernRun failed = modern_parse("tomorow", "UTC", kNow);
  ModernRun stale = modern_parse("10:00 Europe/Paris", "UTC", kNow);
  stale.result.seconds += 3600;  // the fields of another result beside this detail area
  // Bytes of a fixed pseudo-random sequence (splitmix64), the same on every run.
  morva_result random{};
  auto* bytes = reinterpret_cast<unsigned char*>(&random);
  uint64_t state = 7;
  for (std::size_t i = 0; i < sizeof random; ++i) {
    uint64_t z = (state += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    bytes[i] = static_cast<unsigned char>(z ^ (z >> 31));
  }
  random.error = MORVA_OK;
  const morva_result* const results[] = {&zeroed, &failed.result, &stale.result, &random};
  for (const morva_result* r : results) {
    char buf[64] = "unchanged";
    EXPECT_EQ(morva_result_zone(buf, sizeof buf, r), 0u);
    EXPECT_STREQ(buf, "");
  }
  EXPECT_EQ(morva_result_zone(nullptr, 0, nullptr), 0u);
}

}  // namespace

// ---- Messages of results that no parse of this library filled --------------------------------

namespace {

std::string message_of(const char* text, const morva_result& r) {
  char buf[512];
  const std::size_t n = morva_error_message(buf, sizeof buf, text, &r);
  EXPECT_EQ(n, std::strlen(buf)) << text;
  return buf;
}

TEST(ErrorMessage, APlainMessageForBytesNoParseWrote) {
  const ModernRun real = modern_parse("2024-02-30T10:00:00Z", "UTC", kNow);
  ASSERT_EQ(real.status, -1);
  const std::string real_message = message_of("2024-02-30T10:00:00Z", real.result);
  EXPECT_NE(real_message.find("February 30"), std::string::npos) << real_message;

  morva_result zeroed{};
  zeroed.error = MORVA_ERROR_UNKNOWN_WORD;
  // The same fault beside the fields of another one: its column moved.
  morva_result moved = real.result;
  moved.error_column += 1;
  // The record of another layout: its version word changed, as another build's would be.
  morva_result other_build = real.result;
  other_build.detail[0] ^= uint64_t{1} << 32;
  // A success's detail area (the zone of the result) under a fault's kind.
  ModernRun success = modern_parse("10:00 Europe/Paris", "UTC", kNow);
  success.result.error = MORVA_ERROR_SYNTAX;
  // Bytes of a fixed pseudo-random sequence, with a kind that names a fault.
  morva_result random{};
  auto* bytes = reinterpret_cast<unsigned char*>(random.detail);
  uint64_t state = 11;
  for (std::size_t i = 0; i < sizeof random.detail; ++i) {
    uint64_t z = (state += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    bytes[i] = static_cast<unsigned char>(z ^ (z >> 27));
  }
  random.error = MORVA_ERROR_INVALID_DATE;
  random.error_column = 2;
  struct Case {
    const char* what;
    const morva_result* result;
    const char* expected;
  };
  const Case kCases[] = {
      {"zeroed", &zeroed, "unknown word (the result holds no details of this fault)"},
      {"moved", &moved, "no such date or time (the result holds no details of this fault)"},
      {"another build", &other_build,
       "no such date or time (the result holds no details of this fault)"},
      {"a success's detail", &success.result,
       "not a date expression (the result holds no details of this fault)"},
      {"random", &random, "no such date or time (the result holds no details of this fault)"},
  };
  for (const Case& c : kCases) EXPECT_EQ(message_of("x", *c.result), c.expected) << c.what;
  // A kind that is none of the library's.
  morva_result unknown{};
  unknown.error = 99;
  EXPECT_EQ(message_of("x", unknown), "a fault (the result holds no details of this fault)");
}

TEST(ErrorMessage, AStaleResultWithAnotherTextReadsOnlyThatText) {
  // The result of a long text named with a short one: its places lie past the short text, and
  // the message quotes no byte beyond it (the sanitizer build sees any read past the copy).
  const char* long_text = "2024-03-10T14:22:01 tomorrow xyzzy";
  const ModernRun run = modern_parse(long_text, "UTC", kNow);
  ASSERT_EQ(run.status, -1);
  const std::string short_text = "now";
  char* copy = new char[short_text.size() + 1];
  short_text.copy(copy, short_text.size());
  copy[short_text.size()] = '\0';
  const std::string m = message_of(copy, run.result);
  delete[] copy;
  EXPECT_FALSE(m.empty());
  EXPECT_EQ(m.find("xyzzy"), std::string::npos) << m;
}

}  // namespace
