// SPDX-License-Identifier: MIT
// The registry of named zones: a name that fails is remembered (a stream of parses of an
// unknown zone reads its file once), within a table of bounded size; threads that ask for a new
// name at once read its file once; and a file that is there but cannot be used is reported as
// such, by the registry and in the messages of a parse, not as a zone that does not exist.
// Each test uses names of its own, as the registry keeps what it learnt for the process.
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "morva-time.h"
#include "scoped_tz.h"
#include "tzif_bytes.h"
#include "zone/zone.h"
#include "zone/zone_registry.h"

namespace {

using morva::detail::ZoneError;

morva_options options_at(int64_t now) {
  morva_options o;
  morva_options_init(&o);
  o.has_now = 1;
  o.now_seconds = now;
  return o;
}

TEST(ZoneRegistry, AnUnknownNameIsReadOnce) {
  const ScopedTz tz("UTC0");
  const morva_options o = options_at(1741572000);
  const uint64_t before = morva::detail::zone_registry_file_reads();
  int failed = 0;
  for (int i = 0; i < 100000; ++i) {
    morva_result r{};
    if (morva_parse("10:00 Mars/Olympus", &o, &r) != 0) ++failed;
  }
  EXPECT_EQ(failed, 100000);
  EXPECT_EQ(morva::detail::zone_registry_file_reads(), before + 1);
  EXPECT_EQ(morva::detail::zone_registry_reason("Mars/Olympus", 12), ZoneError::kCannotOpen);
  // The message says there is no such zone.
  morva_result r{};
  ASSERT_NE(morva_parse("10:00 Mars/Olympus", &o, &r), 0);
  char message[256];
  morva_error_message(message, sizeof message, "10:00 Mars/Olympus", &r);
  EXPECT_NE(std::strstr(message, "no zone named 'Mars/Olympus'"), nullptr) << message;
}

// A zone directory of its own, named by TZDIR for the test's length.
class RegistryFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/morva-registry-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    ASSERT_EQ(mkdir((dir_ + "/Test").c_str(), 0700), 0);
    const char* old = std::getenv("TZDIR");
    had_tzdir_ = old != nullptr;
    if (had_tzdir_) old_tzdir_ = old;
    setenv("TZDIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    for (const std::string& f : files_) unlink((dir_ + "/" + f).c_str());
    rmdir((dir_ + "/Test").c_str());
    rmdir(dir_.c_str());
    if (had_tzdir_) {
      setenv("TZDIR", old_tzdir_.c_str(), 1);
    } else {
      unsetenv("TZDIR");
    }
  }
  void write(const std::string& name, const std::string& bytes) {
    files_.push_back(name);
    FILE* f = std::fopen((dir_ + "/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  static std::string zone_bytes(int32_t offset) {
    TzifSpec s;
    s.types = {{offset, 0, 0}};
    s.chars = std::string("TST") + '\0';
    s.footer = "";
    return tzif_bytes(s);
  }
  std::string dir_;
  std::vector<std::string> files_;
  bool had_tzdir_ = false;
  std::string old_tzdir_;
};

TEST_F(RegistryFiles, AFileThatCannotBeUsedIsReportedAsSuch) {
  const std::string good = zone_bytes(3600);
  write("Test/Malformed", good + "junk after the footer");
  write("Test/Truncated", good.substr(0, good.size() / 2));
  files_.push_back("Test/Fifo");
  ASSERT_EQ(mkfifo((dir_ + "/Test/Fifo").c_str(), 0600), 0);
  const ScopedTz tz("UTC0");
  const morva_options o = options_at(1741572000);
  struct Case {
    const char* text;
    ZoneError reason;
    const char* message;
  };
  const Case cases[] = {
      {"10:00 Test/Malformed", ZoneError::kMalformed,
       "the zone file of 'Test/Malformed' (column 7) cannot be used: malformed TZif data"},
      {"10:00 Test/Truncated", ZoneError::kMalformed,
       "the zone file of 'Test/Truncated' (column 7) cannot be used: malformed TZif data"},
      {"10:00 Test/Fifo", ZoneError::kNotRegular,
       "the zone file of 'Test/Fifo' (column 7) cannot be used: not a regular file"},
      {"10:00 Test/Missing", ZoneError::kCannotOpen, "no zone named 'Test/Missing' (column 7)"},
  };
  for (const Case& c : cases) {
    morva_result r{};
    ASSERT_NE(morva_parse(c.text, &o, &r), 0) << c.text;
    const char* name = c.text + 6;
    EXPECT_EQ(morva::detail::zone_registry_reason(name, std::strlen(name)), c.reason) << c.text;
    ZoneError why = ZoneError::kNone;
    EXPECT_EQ(morva::detail::named_zone(name, std::strlen(name), &why), nullptr);
    EXPECT_EQ(why, c.reason) << c.text;
    char message[256];
    morva_error_message(message, sizeof message, c.text, &r);
    EXPECT_NE(std::strstr(message, c.message), nullptr) << c.text << ": " << message;
    // The explaining report says the same.
    char report[8192];
    morva_result explained{};
    morva_parse_explain(report, sizeof report, c.text, &o, &explained);
    EXPECT_NE(std::strstr(report, c.message), nullptr) << c.text << ": " << report;
  }
}

TEST_F(RegistryFiles, ThreadsAskingForANewNameAtOnceReadItOnce) {
  write("Test/Race", zone_bytes(7200));
  constexpr int kThreads = 16;
  const uint64_t before = morva::detail::zone_registry_file_reads();
  std::vector<const morva::detail::Zone*> seen(kThreads, nullptr);
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      seen[static_cast<std::size_t>(i)] = morva::detail::named_zone("Test/Race", 9);
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(morva::detail::zone_registry_file_reads(), before + 1);
  ASSERT_NE(seen[0], nullptr);
  for (const morva::detail::Zone* z : seen) EXPECT_EQ(z, seen[0]);
}

TEST_F(RegistryFiles, TheNamesRememberedAreBounded) {
  // A stream of distinct bad names: each is read once, the table keeps the latest, and memory
  // does not grow with the stream.
  auto name_of = [](int i) { return "Test/Bad" + std::to_string(i); };
  auto ask = [](const std::string& name) {
    return morva::detail::named_zone(name.data(), name.size());
  };
  for (int i = 0; i < 200; ++i) ASSERT_EQ(ask(name_of(i)), nullptr);  // warms the allocator up
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  const std::size_t heap_before = mallinfo2().uordblks;
#endif
  const uint64_t reads_before = morva::detail::zone_registry_file_reads();
  constexpr int kStream = 20000;
  for (int i = 200; i < 200 + kStream; ++i) ASSERT_EQ(ask(name_of(i)), nullptr);
  EXPECT_EQ(morva::detail::zone_registry_file_reads(), reads_before + kStream);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  // Had each name been kept, 20,000 records of a hundred bytes would be 2 MB.
  EXPECT_LT(mallinfo2().uordblks, heap_before + 16384);
#endif
  // The last names are remembered; the first have made room for them and are read again.
  const uint64_t reads = morva::detail::zone_registry_file_reads();
  ASSERT_EQ(ask(name_of(200 + kStream - 1)), nullptr);
  EXPECT_EQ(morva::detail::zone_registry_file_reads(), reads);
  ASSERT_EQ(ask(name_of(200)), nullptr);
  EXPECT_EQ(morva::detail::zone_registry_file_reads(), reads + 1);
}

}  // namespace
