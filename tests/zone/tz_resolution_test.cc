// SPDX-License-Identifier: MIT
// From a value of TZ to a zone as glibc's tzset decides: the special values, names below the
// zone directory or TZDIR, the POSIX reading of names without a file, and the values handed
// to the platform. A temporary directory stands in for the zone directory.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "tzif_bytes.h"
#include "zone/tz_resolution.h"
#include "zone/zone.h"

namespace {

using morva::detail::TzEnvironment;
using morva::detail::TzSource;

// The files carry different offsets and names, so a result shows which of them was loaded. A test
// may delete files, since the next gets a fresh tree.
class TzResolution : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/morva-tz-resolution-XXXXXX";
    // mkdtemp fills in the X's in place, so the pattern must be a writable array.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    ASSERT_EQ(mkdir((dir_ + "/Area").c_str(), 0700), 0);
    write("Area/City", 3600, "CTY");
    write("Universal", 0, "UTC");
    write("localtime", 7200, "LOC");
    write("other", -3600, "OTH");
    // No process writes to this FIFO, so opening it in blocking mode would hang the test.
    ASSERT_EQ(mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
    FILE* f = std::fopen((dir_ + "/text").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("not a zone\n", f);
    std::fclose(f);
    system_file_ = dir_ + "/localtime";
  }
  void TearDown() override {
    // rmdir removes only empty directories, so the files go before Area and Area before the root;
    // a file added in SetUp must be listed here.
    for (const char* name : {"Area/City", "Universal", "localtime", "other", "fifo", "text"})
      unlink((dir_ + "/" + name).c_str());
    rmdir((dir_ + "/Area").c_str());
    rmdir(dir_.c_str());
  }
  void write(const char* name, int32_t offset, const char* abbr) {
    TzifSpec s;
    s.types = {{offset, 0, 0}};
    s.chars = std::string(abbr) + '\0';
    s.footer = "";
    const std::string bytes = tzif_bytes(s);
    FILE* f = std::fopen((dir_ + "/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  TzEnvironment env(const char* tz) const {
    TzEnvironment e;
    e.tz = tz;
    e.system_zone_file = system_file_.c_str();
    e.zone_directory = dir_.c_str();
    return e;
  }
  std::string dir_;
  std::string system_file_;
};

TEST_F(TzResolution, ValuesOfTz) {
  const std::string absolute = dir_ + "/other";
  // For a directory /tmp/x this is "../x/Area/City", which leaves the zone directory and comes
  // back in, reaching the same file as "Area/City".
  const std::string dotted = "../" + dir_.substr(dir_.rfind('/') + 1) + "/Area/City";
  // Longer than Linux accepts as a path, so opening it fails; the expected name shows that the
  // POSIX reading keeps all 5000 letters.
  const std::string long_name = std::string(5000, 'A');
  struct Case {
    const char* tz;
    TzSource source;
    long offset;
    const char* abbr;
  };
  const Case cases[] = {
      {nullptr, TzSource::kFile, 7200, "LOC"},  // unset: the system zone file
      {"", TzSource::kFile, 0, "UTC"},          // empty: the file Universal
      {":", TzSource::kUtcDefault, 0, "UTC"},
      {"Area/City", TzSource::kFile, 3600, "CTY"},
      {":Area/City", TzSource::kFile, 3600, "CTY"},
      {absolute.c_str(), TzSource::kFile, -3600, "OTH"},
      {dotted.c_str(), TzSource::kFile, 3600, "CTY"},  // ".." is followed
      {"Area", TzSource::kPosix, 0, "Area"},           // a directory: the name as a text
      {"text", TzSource::kPosix, 0, "text"},           // not TZif: the name as a text
      {"Area/Nowhere", TzSource::kPosix, 0, "Area"},
      {"::Area/City", TzSource::kPosix, 0, ""},  // only one colon is dropped
      {"XYZ-2", TzSource::kPosix, 7200, "XYZ"},
      {long_name.c_str(), TzSource::kPosix, 0, long_name.c_str()},  // no such path
  };
  for (const Case& c : cases) {
    // The result has to stay alive through the checks below, because tm_zone points into the
    // zone's own characters.
    const morva::detail::TzZone r = morva::detail::tz_load(env(c.tz));
    const char* label = c.tz != nullptr ? c.tz : "(unset)";
    ASSERT_EQ(r.source, c.source) << label;
    ASSERT_TRUE(r.zone) << label;
    std::tm tm{};
    ASSERT_TRUE(morva::detail::zone_local_tm(*r.zone, 1700000000, &tm)) << label;
    EXPECT_EQ(tm.tm_gmtoff, c.offset) << label;
    EXPECT_STREQ(tm.tm_zone, c.abbr) << label;
  }
}

TEST_F(TzResolution, TzdirReplacesTheZoneDirectory) {
  // City exists below Area but not directly in the zone directory, so it is a file only while
  // TZDIR names Area; otherwise the POSIX reading takes it.
  TzEnvironment e = env("City");
  e.tzdir = nullptr;
  EXPECT_EQ(morva::detail::tz_load(e).source, TzSource::kPosix);
  const std::string area = dir_ + "/Area";
  e.tzdir = area.c_str();
  EXPECT_EQ(morva::detail::tz_load(e).source, TzSource::kFile);
  e.tzdir = "";  // empty counts as unset
  EXPECT_EQ(morva::detail::tz_load(e).source, TzSource::kPosix);
}

TEST_F(TzResolution, NoSystemZoneFileIsUtc) {
  unlink(system_file_.c_str());
  // With the file gone, its own path gives UTC too, not the POSIX reading that other missing names
  // get. The cast gives both list elements one type, which the loop needs to compile.
  for (const char* tz : {static_cast<const char*>(nullptr), system_file_.c_str()}) {
    const morva::detail::TzZone r = morva::detail::tz_load(env(tz));
    ASSERT_EQ(r.source, TzSource::kUtcDefault);
    std::tm tm{};
    ASSERT_TRUE(morva::detail::zone_local_tm(*r.zone, 0, &tm));
    EXPECT_STREQ(tm.tm_zone, "UTC");
  }
}

TEST_F(TzResolution, ValuesLeftToThePlatform) {
  for (const char* tz : {"ABC5DEF", "EST5EDT,M13.1.0,M11.1.0"}) {
    const morva::detail::TzZone r = morva::detail::tz_load(env(tz));
    EXPECT_EQ(r.source, TzSource::kPlatform) << tz;
    EXPECT_FALSE(r.zone) << tz;
  }
  TzEnvironment secure = env("Area/City");
  secure.secure = true;
  EXPECT_EQ(morva::detail::tz_load(secure).source, TzSource::kPlatform);
}

// A file that is there but cannot be used is never the platform's (whose tzset would wait on a
// FIFO for ever): it is marked refused, with the zone glibc gives a name without a file; for a
// path that is offset 0 with an empty name, which is also what glibc's localtime_r gives for a
// truncated or empty file; a rule-less text that names a file gets UTC.
TEST_F(TzResolution, FilesThatCannotBeUsedAreRefusedNotHandedOver) {
  TzifSpec s;
  s.types = {{3600, 0, 0}};
  s.chars = std::string("AAA") + '\0';
  s.footer = "";
  const std::string whole = tzif_bytes(s);
  struct File {
    const char* name;
    std::string bytes;
  };
  const File files[] = {{"truncated", whole.substr(0, whole.size() - 3)},
                        {"empty", ""},
                        {"malformed", whole + "junk"}};
  for (const File& f : files) {
    FILE* out = std::fopen((dir_ + "/" + f.name).c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(f.bytes.data(), 1, f.bytes.size(), out);
    std::fclose(out);
  }
  // A rule-less daylight-saving text that names a FIFO in the zone directory.
  ASSERT_EQ(mkfifo((dir_ + "/ABC5DEF").c_str(), 0600), 0);
  const std::string fifo = dir_ + "/fifo";
  const std::string truncated = dir_ + "/truncated";
  const std::string empty = dir_ + "/empty";
  const std::string malformed = dir_ + "/malformed";
  struct Case {
    const char* tz;
    morva::detail::ZoneError error;
    const char* abbr;
  };
  const Case cases[] = {
      {fifo.c_str(), morva::detail::ZoneError::kNotRegular, ""},
      {truncated.c_str(), morva::detail::ZoneError::kMalformed, ""},
      {empty.c_str(), morva::detail::ZoneError::kNotTzif, ""},
      {malformed.c_str(), morva::detail::ZoneError::kMalformed, ""},
      {"ABC5DEF", morva::detail::ZoneError::kNotRegular, "UTC"},
  };
  for (const Case& c : cases) {
    const morva::detail::TzZone r = morva::detail::tz_load(env(c.tz));
    EXPECT_NE(r.source, TzSource::kPlatform) << c.tz;
    EXPECT_TRUE(r.refused) << c.tz;
    EXPECT_EQ(r.file_error, c.error) << c.tz;
    ASSERT_TRUE(r.zone) << c.tz;
    std::tm tm{};
    ASSERT_TRUE(morva::detail::zone_local_tm(*r.zone, 1700000000, &tm)) << c.tz;
    EXPECT_EQ(tm.tm_gmtoff, 0) << c.tz;
    EXPECT_STREQ(tm.tm_zone, c.abbr) << c.tz;
  }
  for (const char* name : {"truncated", "empty", "malformed", "ABC5DEF"})
    unlink((dir_ + "/" + name).c_str());
}

}  // namespace
