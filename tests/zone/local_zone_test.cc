// SPDX-License-Identifier: MIT
// The per-thread local zone: a change of TZ is seen at the next call, the same TZ text keeps
// the loaded zone (as glibc keeps it), the system zone file is checked at most once per clock
// second with TZ unset, the platform is asked for what the engine does not take, and cycling
// through many TZ values keeps one zone per thread.
#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tzif_bytes.h"
#include "zone/local_zone.h"
#include "zone/zone.h"

namespace {

using morva::detail::LocalZoneOptions;
using morva::detail::Zone;

// A zone file with one fixed offset and name.
std::string fixed_zone(int32_t offset, const char* name) {
  TzifSpec s;
  s.types = {{offset, 0, 0}};
  s.chars = std::string(name) + '\0';
  s.footer = "";
  return tzif_bytes(s);
}

long offset_of(const Zone* z) {
  std::tm tm{};
  if (z == nullptr || !morva::detail::zone_local_tm(*z, 0, &tm)) return -1;
  return tm.tm_gmtoff;
}

class LocalZone : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/morva-local-zone-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    system_file_ = dir_ + "/localtime";
    options_.system_zone_file = system_file_.c_str();
    options_.zone_directory = dir_.c_str();
  }
  void TearDown() override {
    for (const char* name : {"a", "b", "localtime", "next"}) unlink((dir_ + "/" + name).c_str());
    rmdir(dir_.c_str());
  }
  // Writes a new file under the name (a new inode, as installing a zone does).
  void write(const char* name, const std::string& bytes) {
    const std::string next = dir_ + "/next";
    FILE* f = std::fopen(next.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    ASSERT_EQ(std::rename(next.c_str(), (dir_ + "/" + name).c_str()), 0);
  }
  std::string dir_;
  std::string system_file_;
  LocalZoneOptions options_;
};

TEST_F(LocalZone, ATzChangeIsSeenAtTheNextCall) {
  write("a", fixed_zone(3600, "AAA"));
  write("b", fixed_zone(7200, "BBB"));
  const std::string a = dir_ + "/a";
  const std::string b = dir_ + "/b";
  EXPECT_EQ(offset_of(morva::detail::local_zone_for(a.c_str(), 100, options_)), 3600);
  EXPECT_EQ(offset_of(morva::detail::local_zone_for(b.c_str(), 100, options_)), 7200);
  // Names relative to the zone directory, and POSIX texts.
  EXPECT_EQ(offset_of(morva::detail::local_zone_for("a", 100, options_)), 3600);
  EXPECT_EQ(offset_of(morva::detail::local_zone_for("XXX-3", 100, options_)), 10800);
  // The same text keeps the zone it loaded, whatever happens to the file, as glibc does.
  const uint64_t loads = morva::detail::local_zone_counters().loads;
  EXPECT_EQ(offset_of(morva::detail::local_zone_for(b.c_str(), 100, options_)), 7200);
  write("b", fixed_zone(-3600, "CCC"));
  EXPECT_EQ(offset_of(morva::detail::local_zone_for(b.c_str(), 200, options_)), 7200);
  EXPECT_EQ(morva::detail::local_zone_counters().loads, loads + 1);
}

TEST_F(LocalZone, TzUnsetChecksTheSystemFileOncePerSecond) {
  write("localtime", fixed_zone(3600, "AAA"));
  EXPECT_EQ(offset_of(morva::detail::local_zone_for(nullptr, 1000, options_)), 3600);
  const morva::detail::LocalZoneCounters before = morva::detail::local_zone_counters();
  write("localtime", fixed_zone(7200, "BBB"));
  // Within the same second: no check, the old zone.
  EXPECT_EQ(offset_of(morva::detail::local_zone_for(nullptr, 1000, options_)), 3600);
  EXPECT_EQ(morva::detail::local_zone_counters().file_checks, before.file_checks);
  // The next second: one check, which sees the new file.
  EXPECT_EQ(offset_of(morva::detail::local_zone_for(nullptr, 1001, options_)), 7200);
  const morva::detail::LocalZoneCounters after = morva::detail::local_zone_counters();
  EXPECT_GT(after.file_checks, before.file_checks);
  EXPECT_EQ(after.loads, before.loads + 1);
  // An unchanged file is checked again a second later but not loaded again.
  EXPECT_EQ(offset_of(morva::detail::local_zone_for(nullptr, 1002, options_)), 7200);
  EXPECT_EQ(morva::detail::local_zone_counters().loads, after.loads);
  // No system file at all: UTC, named "UTC", as glibc has it.
  unlink(system_file_.c_str());
  const Zone* z = morva::detail::local_zone_for(nullptr, 1003, options_);
  ASSERT_NE(z, nullptr);
  std::tm tm{};
  ASSERT_TRUE(morva::detail::zone_local_tm(*z, 0, &tm));
  EXPECT_EQ(tm.tm_gmtoff, 0);
  EXPECT_STREQ(tm.tm_zone, "UTC");
}

TEST_F(LocalZone, ThePlatformIsAskedOnceForWhatTheEngineDoesNotTake) {
  EXPECT_EQ(morva::detail::local_zone_for("ABC5DEF", 100, options_), nullptr);
  const uint64_t loads = morva::detail::local_zone_counters().loads;
  EXPECT_EQ(morva::detail::local_zone_for("ABC5DEF", 101, options_), nullptr);
  EXPECT_EQ(morva::detail::local_zone_counters().loads, loads);
  // A zone file that this engine refuses is the platform's too.
  write("a", fixed_zone(3600, "AAA") + "junk after the footer");
  EXPECT_EQ(morva::detail::local_zone_for("a", 100, options_), nullptr);
}

TEST_F(LocalZone, ReadsTzFromTheEnvironment) {
  const char* old = std::getenv("TZ");
  const std::string saved = old != nullptr ? old : "";
  setenv("TZ", "XXX-4", 1);
  EXPECT_EQ(offset_of(morva::detail::local_zone(100)), 14400);
  setenv("TZ", "XXX-5", 1);
  EXPECT_EQ(offset_of(morva::detail::local_zone(100)), 18000);
  if (old != nullptr) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MORVA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define MORVA_SANITIZED 1
#endif
#endif

TEST_F(LocalZone, CyclingThroughManyTzValuesKeepsMemoryBounded) {
#ifdef MORVA_SANITIZED
  GTEST_SKIP() << "the sanitizers keep their own heap";
#else
  write("a", fixed_zone(3600, "AAA"));
  const std::string a = dir_ + "/a";
  auto cycle = [&](int from, int to) {
    for (int i = from; i < to; ++i) {
      const std::string text = "<XX" + std::to_string(i) + ">-" + std::to_string(i % 24);
      ASSERT_EQ(offset_of(morva::detail::local_zone_for(text.c_str(), 100, options_)),
                (i % 24) * 3600);
      ASSERT_EQ(offset_of(morva::detail::local_zone_for(a.c_str(), 100, options_)), 3600);
    }
  };
  cycle(0, 200);  // warms the allocator up
  const std::size_t before = mallinfo2().uordblks;
  cycle(200, 20200);
  const std::size_t after = mallinfo2().uordblks;
  // 40,000 loads; had one zone of ~100 bytes been kept each time, 4 MB more would be in use.
  EXPECT_LT(after, before + 16384) << before << " -> " << after;
#endif
}

TEST_F(LocalZone, EachThreadHasItsOwnZone) {
  std::vector<long> seen(8, -1);
  std::vector<std::thread> threads;
  threads.reserve(8);
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([i, &seen, this] {
      const std::string text = "XXX-" + std::to_string(i);
      long last = -1;
      for (int k = 0; k < 1000; ++k)
        last = offset_of(morva::detail::local_zone_for(text.c_str(), 100 + k, options_));
      seen[static_cast<std::size_t>(i)] = last;
    });
  }
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], i * 3600);
}

}  // namespace
