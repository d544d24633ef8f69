// SPDX-License-Identifier: MIT
// The TZif reader on crafted data: versions 1 to 4, the footer, the leap-second table, glibc's
// type before the first transition, and refusal of every kind of damaged or hostile file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tzif_bytes.h"
#include "zone/zone.h"

namespace {

using morva::detail::Zone;
using morva::detail::ZoneError;
using morva::detail::ZonePtr;

// Local mean time, then standard time an hour east with daylight time two hours east, and a
// footer with the European Union's rule.
TzifSpec testland() {
  TzifSpec s;
  s.types = {{1000, 0, 0}, {3600, 0, 4}, {7200, 1, 8}};
  s.chars = std::string("LMT\0STD\0DST\0", 12);
  s.transitions = {-1000000000, 100000000, 200000000};
  s.transition_types = {1, 2, 1};
  s.footer = "STD-1DST,M3.5.0,M10.5.0/3";
  return s;
}

ZonePtr load(const std::string& bytes, ZoneError* error = nullptr) {
  return morva::detail::zone_from_tzif(reinterpret_cast<const unsigned char*>(bytes.data()),
                                       bytes.size(), error);
}

struct Expect {
  int64_t instant;
  long offset;
  int isdst;
  const char* abbr;
};

void expect_local(const Zone& z, const Expect& e) {
  std::tm tm{};
  ASSERT_TRUE(morva::detail::zone_local_tm(z, e.instant, &tm)) << e.instant;
  EXPECT_EQ(tm.tm_gmtoff, e.offset) << e.instant;
  EXPECT_EQ(tm.tm_isdst, e.isdst) << e.instant;
  EXPECT_STREQ(tm.tm_zone, e.abbr) << e.instant;
}

TEST(TzifReader, Version2WithFooter) {
  ZoneError error = ZoneError::kNone;
  const ZonePtr z = load(tzif_bytes(testland()), &error);
  ASSERT_TRUE(z) << morva::detail::zone_error_name(error);
  const Expect cases[] = {
      {-2000000000, 1000, 0, "LMT"},  // before the first transition
      {-1000000001, 1000, 0, "LMT"},
      {-1000000000, 3600, 0, "STD"},
      {99999999, 3600, 0, "STD"},
      {100000000, 7200, 1, "DST"},
      {199999999, 7200, 1, "DST"},
      // From the last transition on the footer decides, not the transition's type: May is
      // daylight time under its rule.
      {200000000, 7200, 1, "DST"},
      {1711846799, 3600, 0, "STD"},  // 2024-03-31 00:59:59 UTC
      {1711846800, 7200, 1, "DST"},  // 01:00 UTC, the last Sunday of March
      {1729990799, 7200, 1, "DST"},  // 2024-10-27 00:59:59 UTC
      {1729990800, 3600, 0, "STD"},
  };
  for (const Expect& e : cases) expect_local(*z, e);
  // Every field at one instant: 1976-05-03 19:33:20 UTC, a Monday, day 123 of a leap year.
  std::tm tm{};
  ASSERT_TRUE(morva::detail::zone_local_tm(*z, 200000000, &tm));
  EXPECT_EQ(tm.tm_year, 76);
  EXPECT_EQ(tm.tm_mon, 4);
  EXPECT_EQ(tm.tm_mday, 3);
  EXPECT_EQ(tm.tm_hour, 21);
  EXPECT_EQ(tm.tm_min, 33);
  EXPECT_EQ(tm.tm_sec, 20);
  EXPECT_EQ(tm.tm_wday, 1);
  EXPECT_EQ(tm.tm_yday, 123);
  // tm_zone points into the zone's own characters, so strftime's %Z reads it.
  char text[16];
  ASSERT_GT(std::strftime(text, sizeof text, "%Z", &tm), 0u);
  EXPECT_STREQ(text, "DST");
  EXPECT_GE(tm.tm_zone, z->chars);
  EXPECT_LT(tm.tm_zone, z->chars + z->char_count);
}

TEST(TzifReader, Version1KeepsTheLastTypeForever) {
  TzifSpec s = testland();
  s.version = '\0';
  const ZonePtr z = load(tzif_bytes(s));
  ASSERT_TRUE(z);
  EXPECT_FALSE(z->has_rule);
  expect_local(*z, {1719792000, 3600, 0, "STD"});  // 2024-07-01: no footer, no daylight time
  expect_local(*z, {100000000, 7200, 1, "DST"});
}

TEST(TzifReader, BeforeTheFirstTransitionTheFirstStandardType) {
  // Type 0 is daylight time: glibc (unlike RFC 8536's type 0) takes the first standard type.
  TzifSpec s;
  s.types = {{7200, 1, 0}, {3600, 0, 4}};
  s.chars = std::string("DST\0STD\0", 8);
  s.transitions = {0};
  s.transition_types = {0};
  s.footer = "";
  const ZonePtr z = load(tzif_bytes(s));
  ASSERT_TRUE(z);
  expect_local(*z, {-1, 3600, 0, "STD"});
  expect_local(*z, {0, 7200, 1, "DST"});
  expect_local(*z, {4000000000, 7200, 1, "DST"});  // empty footer: the last type
  // A file with types but no transitions uses that choice everywhere, footer or not.
  s.transitions.clear();
  s.transition_types.clear();
  s.footer = "XXX-5";
  const ZonePtr z2 = load(tzif_bytes(s));
  ASSERT_TRUE(z2);
  expect_local(*z2, {1719792000, 3600, 0, "STD"});
}

TEST(TzifReader, Version3FooterExtensions) {
  // Rule times beyond 24 hours and below zero are allowed from version 3 on.
  TzifSpec s = testland();
  s.version = '3';
  s.footer = "<-03>3<-02>,M3.5.0/-2,M10.5.0/-1";
  const ZonePtr z = load(tzif_bytes(s));
  ASSERT_TRUE(z);
  // 2024-03-31 is the last Sunday of March; -2:00 is 22:00 on the Saturday at -03, 01:00 UTC.
  expect_local(*z, {1711846799, -10800, 0, "-03"});
  expect_local(*z, {1711846800, -7200, 1, "-02"});
  s.footer = "STD-1DST,J60/167,J300/-167";
  EXPECT_TRUE(load(tzif_bytes(s)));
}

TEST(TzifReader, Version4LeapTableTruncatedAtTheStartWithExpiry) {
  TzifSpec s;
  s.version = '4';
  s.types = {{0, 0, 0}};
  s.chars = std::string("UTC\0", 4);
  // The table starts at the 10th leap second (already 10 in force) and ends with an expiry.
  s.leaps = {{78796809, 10}, {94694410, 11}, {2000000000, 11}};
  s.footer = "UTC0";
  const ZonePtr z = load(tzif_bytes(s));
  ASSERT_TRUE(z);
  std::tm tm{};
  // The inserted second reads 23:59:60 of 1972-12-31.
  ASSERT_TRUE(morva::detail::zone_local_tm(*z, 94694410, &tm));
  EXPECT_EQ(tm.tm_sec, 60);
  EXPECT_EQ(tm.tm_min, 59);
  EXPECT_EQ(tm.tm_hour, 23);
  EXPECT_EQ(tm.tm_mday, 31);
  ASSERT_TRUE(morva::detail::zone_local_tm(*z, 94694411, &tm));
  EXPECT_EQ(tm.tm_year, 73);
  EXPECT_EQ(tm.tm_sec, 0);
  // At the expiry record nothing is inserted.
  ASSERT_TRUE(morva::detail::zone_local_tm(*z, 2000000000, &tm));
  EXPECT_NE(tm.tm_sec, 60);
  // Before version 4 the table must start with one second.
  s.version = '3';
  EXPECT_FALSE(load(tzif_bytes(s)));
}

TEST(TzifReader, EveryTruncationIsRefused) {
  const std::string bytes = tzif_bytes(testland());
  for (std::size_t n = 0; n < bytes.size(); ++n)
    EXPECT_FALSE(load(bytes.substr(0, n))) << "accepted the first " << n << " bytes";
  TzifSpec v1 = testland();
  v1.version = '\0';
  const std::string v1_bytes = tzif_bytes(v1);
  for (std::size_t n = 0; n < v1_bytes.size(); ++n)
    EXPECT_FALSE(load(v1_bytes.substr(0, n))) << "accepted the first " << n << " bytes of v1";
}

// Offsets into the second (64-bit) header and block of testland().
std::size_t second_header(const std::string& bytes) { return bytes.find("TZif", 4); }

TEST(TzifReader, DamagedDataIsRefused) {
  struct Case {
    const char* what;
    std::function<void(TzifSpec&)> change_spec;
    std::function<void(std::string&)> change_bytes;
    ZoneError error;
  };
  const auto none = [](TzifSpec&) {};
  const auto keep = [](std::string&) {};
  const auto set32 = [](std::string& b, std::size_t at, uint32_t v) {
    std::string four;
    put32(four, v);
    b.replace(at, 4, four);
  };
  const Case cases[] = {
      {"a transition's type out of range", [](TzifSpec& s) { s.transition_types[1] = 3; }, keep,
       ZoneError::kMalformed},
      {"an abbreviation index past the characters", [](TzifSpec& s) { s.types[2].abbr = 12; }, keep,
       ZoneError::kMalformed},
      {"an abbreviation without its NUL",
       [](TzifSpec& s) { s.chars = std::string("LMT\0STD\0DST", 11); }, keep,
       ZoneError::kMalformed},
      {"transitions out of order",
       [](TzifSpec& s) {
         s.transitions = {0, 200, 100};
       },
       keep, ZoneError::kMalformed},
      {"two transitions at one instant",
       [](TzifSpec& s) {
         s.transitions = {0, 100, 100};
       },
       keep, ZoneError::kMalformed},
      {"a daylight flag of 2", [](TzifSpec& s) { s.types[1].isdst = 2; }, keep,
       ZoneError::kMalformed},
      {"an offset of -2^31", [](TzifSpec& s) { s.types[1].offset = INT32_MIN; }, keep,
       ZoneError::kMalformed},
      {"no types",
       [](TzifSpec& s) {
         s.types.clear();
         s.transitions.clear();
         s.transition_types.clear();
       },
       keep, ZoneError::kMalformed},
      {"leap seconds out of order",
       [](TzifSpec& s) {
         s.leaps = {{200, 1}, {100, 2}};
       },
       keep, ZoneError::kMalformed},
      {"a leap correction that jumps by two",
       [](TzifSpec& s) {
         s.leaps = {{100, 1}, {200, 3}};
       },
       keep, ZoneError::kMalformed},
      {"a footer without rules for its daylight time", [](TzifSpec& s) { s.footer = "STD-1DST"; },
       keep, ZoneError::kMalformed},
      {"a footer with a broken rule", [](TzifSpec& s) { s.footer = "STD-1DST,M13.5.0,M10.5.0"; },
       keep, ZoneError::kMalformed},
      {"a footer with a lenient number", [](TzifSpec& s) { s.footer = "STD- 1"; }, keep,
       ZoneError::kMalformed},
      {"a footer rule past 167 hours", [](TzifSpec& s) { s.footer = "STD-1DST,J60/168,J300"; },
       keep, ZoneError::kMalformed},
      {"a NUL inside the footer", [](TzifSpec& s) { s.footer = std::string("STD-1\0X", 7); }, keep,
       ZoneError::kMalformed},
      {"a footer of 300 characters",
       [](TzifSpec& s) { s.footer = "<" + std::string(298, 'A') + ">"; }, keep,
       ZoneError::kMalformed},
      {"bytes after the footer", none, [](std::string& b) { b += "junk"; }, ZoneError::kMalformed},
      {"no newline after the footer", none, [](std::string& b) { b.pop_back(); },
       ZoneError::kMalformed},
      {"standard/wall indicators of 2", [](TzifSpec& s) { s.indicators = true; },
       [](std::string& b) { b[b.size() - 2 - testland().footer.size() - 1] = 2; },
       ZoneError::kMalformed},
      {"a version byte of 'X'", none, [](std::string& b) { b[4] = 'X'; }, ZoneError::kMalformed},
      {"a damaged second header", none, [](std::string& b) { b[second_header(b) + 1] = 'X'; },
       ZoneError::kMalformed},
      {"2^32-1 transitions in the header", none,
       [=](std::string& b) { set32(b, second_header(b) + 32, 0xFFFFFFFFu); },
       ZoneError::kMalformed},
      {"2^32-1 leap seconds in the first header", none,
       [=](std::string& b) { set32(b, 28, 0xFFFFFFFFu); }, ZoneError::kMalformed},
      {"2^32-1 characters", none,
       [=](std::string& b) { set32(b, second_header(b) + 40, 0xFFFFFFFFu); },
       ZoneError::kMalformed},
      {"no magic", none, [](std::string& b) { b[0] = 'X'; }, ZoneError::kNotTzif},
      {"shorter than a header", none, [](std::string& b) { b.resize(43); }, ZoneError::kNotTzif},
  };
  for (const Case& c : cases) {
    TzifSpec s = testland();
    c.change_spec(s);
    std::string bytes = tzif_bytes(s);
    c.change_bytes(bytes);
    ZoneError error = ZoneError::kNone;
    EXPECT_FALSE(load(bytes, &error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

class ZoneFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/morva-zone-file-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    for (const char* name : {"zone", "big", "fifo"}) unlink((dir_ + "/" + name).c_str());
    rmdir(dir_.c_str());
  }
  std::string dir_;
};

TEST_F(ZoneFile, ReadsRegularFilesOnly) {
  const std::string path = dir_ + "/zone";
  const std::string bytes = tzif_bytes(testland());
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  ZoneError error = ZoneError::kNone;
  const ZonePtr z = morva::detail::zone_from_file(path.c_str(), &error);
  ASSERT_TRUE(z);
  expect_local(*z, {100000000, 7200, 1, "DST"});

  EXPECT_FALSE(morva::detail::zone_from_file(dir_.c_str(), &error));
  EXPECT_EQ(error, ZoneError::kIsDirectory);
  EXPECT_FALSE(morva::detail::zone_from_file((dir_ + "/none").c_str(), &error));
  EXPECT_EQ(error, ZoneError::kCannotOpen);
  // A FIFO is refused at once instead of waited on.
  const std::string fifo = dir_ + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(morva::detail::zone_from_file(fifo.c_str(), &error));
  EXPECT_EQ(error, ZoneError::kNotRegular);
  // A file larger than any zone is not read.
  const std::string big = dir_ + "/big";
  const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, static_cast<off_t>(morva::detail::kMaxZoneFileBytes + 1)), 0);
  ::close(fd);
  EXPECT_FALSE(morva::detail::zone_from_file(big.c_str(), &error));
  EXPECT_EQ(error, ZoneError::kTooLarge);
}

}  // namespace
