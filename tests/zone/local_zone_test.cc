// SPDX-License-Identifier: MIT
// The per-thread local zone: a change of TZ is seen at the next call, the same TZ text keeps
// the loaded zone (as glibc keeps it), the system zone file is checked at most once per clock
// second with TZ unset, the platform is asked for what the engine does not take, and cycling
// through many TZ values keeps one zone per thread.
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <latch>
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
  // A zone file that this engine refuses is never the platform's: with no zone to keep, the
  // name is read as glibc reads a name without a file ("a": offset 0), and the file is tried
  // again at the next second.
  write("a", fixed_zone(3600, "AAA") + "junk after the footer");
  EXPECT_EQ(offset_of(morva::detail::local_zone_for("a", 100, options_)), 0);
  EXPECT_TRUE(morva::detail::local_zone_counters().retrying);
  write("a", fixed_zone(3600, "AAA"));
  EXPECT_EQ(offset_of(morva::detail::local_zone_for("a", 100, options_)), 0);
  EXPECT_EQ(offset_of(morva::detail::local_zone_for("a", 101, options_)), 3600);
  EXPECT_FALSE(morva::detail::local_zone_counters().retrying);
}

TEST_F(LocalZone, AFifoIsNeverWaitedOn) {
  const std::string fifo = dir_ + "/next";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opened without blocking and refused: offset 0, as glibc reads the path as a POSIX text.
  EXPECT_EQ(offset_of(morva::detail::local_zone_for(fifo.c_str(), 100, options_)), 0);
  // And as the system zone file: UTC.
  ASSERT_EQ(std::rename(fifo.c_str(), system_file_.c_str()), 0);
  const Zone* z = morva::detail::local_zone_for(nullptr, 100, options_);
  ASSERT_NE(z, nullptr);
  std::tm tm{};
  ASSERT_TRUE(morva::detail::zone_local_tm(*z, 0, &tm));
  EXPECT_STREQ(tm.tm_zone, "UTC");
}

// Writes the file in place, as cp and most editors do: truncated, then written in two halves,
// so that a reader may meet it empty, half written or whole.
void rewrite_in_place(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  const std::size_t half = bytes.size() / 2;
  ASSERT_EQ(::write(fd, bytes.data(), half), static_cast<ssize_t>(half));
  ASSERT_EQ(::write(fd, bytes.data() + half, bytes.size() - half),
            static_cast<ssize_t>(bytes.size() - half));
  ::close(fd);
}

TEST_F(LocalZone, ATornSystemFileKeepsTheZoneAndIsTriedAgain) {
  const std::string old_zone = fixed_zone(3600, "OLD");
  const std::string new_zone = fixed_zone(7200, "NEW");
  write("localtime", old_zone);
  EXPECT_EQ(offset_of(morva::detail::local_zone_for(nullptr, 1000, options_)), 3600);
  const std::string states[] = {"", old_zone.substr(0, 10), new_zone.substr(0, 60),
                                new_zone.substr(0, new_zone.size() - 1)};
  int64_t second = 1001;
  for (const std::string& torn : states) {
    rewrite_in_place(system_file_, torn);
    EXPECT_EQ(offset_of(morva::detail::local_zone_for(nullptr, second++, options_)), 3600)
        << torn.size() << " bytes";
    EXPECT_TRUE(morva::detail::local_zone_counters().retrying);
  }
  // Whole again: the next second's try takes the new zone.
  rewrite_in_place(system_file_, new_zone);
  EXPECT_EQ(offset_of(morva::detail::local_zone_for(nullptr, second++, options_)), 7200);
  EXPECT_FALSE(morva::detail::local_zone_counters().retrying);
  // Removed: glibc's UTC, which is the new zone, not a torn one.
  unlink(system_file_.c_str());
  EXPECT_EQ(offset_of(morva::detail::local_zone_for(nullptr, second++, options_)), 0);
}

// Threads converting while a writer rewrites the system zone file in place, and new threads
// starting with TZ naming a file that is rewritten: every result is the old zone's or the new
// one's. The readers check the file at every call (a new "second" each time), far more often
// than the once a second of a real clock.
TEST_F(LocalZone, RewritesInPlaceUnderThreadsGiveTheOldZoneOrTheNew) {
  const std::string zones[2] = {fixed_zone(3600, "AAA"), fixed_zone(-18000, "BBB")};
  write("localtime", zones[0]);
  write("a", zones[0]);
  const std::string a = dir_ + "/a";
  // The process's zones, before the writer starts.
  ASSERT_EQ(offset_of(morva::detail::local_zone_for(nullptr, 1, options_)), 3600);
  ASSERT_EQ(offset_of(morva::detail::local_zone_for(a.c_str(), 1, options_)), 3600);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < 3000; ++i) {
      rewrite_in_place(system_file_, zones[i % 2]);
      rewrite_in_place(a, zones[i % 2]);
    }
    done = true;
  });
  constexpr int kReaders = 8;
  std::vector<long> wrong(kReaders, 0);
  std::vector<long> seen_new(kReaders, 0);
  std::vector<std::thread> readers;
  readers.reserve(kReaders);
  for (int r = 0; r < kReaders; ++r) {
    readers.emplace_back([&, r] {
      int64_t second = 2;
      for (int i = 0; i < 20000 && !done; ++i) {
        const long off = offset_of(morva::detail::local_zone_for(nullptr, second++, options_));
        if (off != 3600 && off != -18000) ++wrong[static_cast<std::size_t>(r)];
        if (off == -18000) ++seen_new[static_cast<std::size_t>(r)];
      }
    });
  }
  // Threads that start under the writer, each with its first call naming the rewritten file.
  long wrong_new_threads = 0;
  for (int i = 0; i < 200; ++i) {
    long off = 0;
    std::thread t([&] { off = offset_of(morva::detail::local_zone_for(a.c_str(), 1, options_)); });
    t.join();
    if (off != 3600) ++wrong_new_threads;
  }
  for (std::thread& t : readers) t.join();
  writer.join();
  for (int r = 0; r < kReaders; ++r) EXPECT_EQ(wrong[static_cast<std::size_t>(r)], 0) << r;
  EXPECT_EQ(wrong_new_threads, 0);
  long any_new = 0;
  for (long n : seen_new) any_new += n;
  // The readers did see the rewrites (the writer's 6,000 files do not all land between calls).
  EXPECT_GT(any_new, 0);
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

// Every way a program changes TZ is seen at its next call, also by the call that only compares
// the entry it found last time: setenv, putenv, a putenv string rewritten in place (as long,
// shorter, longer), unsetenv, the environment's array grown or replaced, and a string put back at
// the same place after it was taken out. Each step's zone is the one glibc uses after tzset.
TEST_F(LocalZone, EveryChangeOfTzIsSeenAtTheNextCall) {
  const char* old = std::getenv("TZ");
  const std::string saved = old != nullptr ? old : "";
  static char put[64];
  static char again[64];
  static char* replaced[] = {nullptr, nullptr};
  static char replaced_entry[] = "TZ=FFF-7";
  char** const original = environ;
  struct Step {
    const char* what;
    void (*change)();
  };
  const Step kSteps[] = {
      {"setenv", [] { setenv("TZ", "AAA-1", 1); }},
      {"setenv, replaced", [] { setenv("TZ", "BBB-2", 1); }},
      {"putenv",
       [] {
         std::snprintf(put, sizeof put, "TZ=CCCCCCCCC-3");
         putenv(put);
       }},
      {"rewritten in place, as long", [] { std::snprintf(put, sizeof put, "TZ=DDDDDDDDD-4"); }},
      {"rewritten in place, shorter", [] { std::snprintf(put, sizeof put, "TZ=EEE-5"); }},
      {"rewritten in place, longer", [] { std::snprintf(put, sizeof put, "TZ=GGGGGGGGGGGG-6"); }},
      {"one byte rewritten", [] { put[3] = 'H'; }},
      {"unsetenv", [] { unsetenv("TZ"); }},
      {"setenv after unsetenv", [] { setenv("TZ", "AAA-1", 1); }},
      {"other variables added",
       [] {
         for (int i = 0; i < 64; ++i) setenv(("MORVA_FILLER_" + std::to_string(i)).c_str(), "x", 1);
       }},
      {"other variables removed",
       [] {
         for (int i = 0; i < 64; ++i) unsetenv(("MORVA_FILLER_" + std::to_string(i)).c_str());
       }},
      {"the array replaced",
       [] {
         replaced[0] = replaced_entry;
         environ = replaced;
       }},
      {"the replacing array's entry rewritten", [] { replaced_entry[3] = 'I'; }},
      {"the array put back", [] {}},  // environ restored below, before the call
      {"putenv",
       [] {
         std::snprintf(again, sizeof again, "TZ=JJJ-8");
         putenv(again);
       }},
      {"taken out", [] { unsetenv("TZ"); }},
      {"put back rewritten",
       [] {
         std::snprintf(again, sizeof again, "TZ=KKKKKKKKKKKKKKKK-9");
         putenv(again);
       }},
  };
  for (const Step& step : kSteps) {
    step.change();
    if (std::string(step.what) == "the array put back") environ = original;
    tzset();
    const std::time_t t = 1700000000;
    std::tm tm{};
    ASSERT_NE(localtime_r(&t, &tm), nullptr);
    for (int call = 0; call < 2; ++call) {
      std::tm ours{};
      const Zone* z = morva::detail::local_zone();
      ASSERT_NE(z, nullptr) << step.what;
      ASSERT_TRUE(morva::detail::zone_local_tm(*z, t, &ours)) << step.what;
      EXPECT_EQ(ours.tm_gmtoff, tm.tm_gmtoff) << step.what << ", call " << call;
      EXPECT_STREQ(ours.tm_zone, tm.tm_zone) << step.what << ", call " << call;
    }
  }
  environ = original;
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

TEST_F(LocalZone, ThreadsShareOneCopyOfALargeZone) {
  // 70,000 transitions: a file of nearly 1 MB, about the largest the engine reads.
  TzifSpec s;
  s.types = {{3600, 0, 0}, {7200, 1, 4}};
  s.chars = std::string("AAA\0BBB", 7) + '\0';
  s.footer = "";
  for (int i = 0; i < 70000; ++i) {
    s.transitions.push_back(int64_t{i} * 1000);
    s.transition_types.push_back(static_cast<uint8_t>(i % 2));
  }
  write("a", tzif_bytes(s));
  const std::string a = dir_ + "/a";
  constexpr int kThreads = 64;
  const morva::detail::LocalZoneTotals before = morva::detail::local_zone_totals();
#ifndef MORVA_SANITIZED
  const std::size_t heap_before = mallinfo2().uordblks;
#endif
  std::vector<const Zone*> zones(kThreads, nullptr);
  std::latch loaded(kThreads + 1);
  std::latch finish(1);
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      zones[static_cast<std::size_t>(i)] = morva::detail::local_zone_for(a.c_str(), 1, options_);
      loaded.count_down();
      finish.wait();  // each thread holds its zone until all are measured
    });
  }
  loaded.arrive_and_wait();
  const morva::detail::LocalZoneTotals during = morva::detail::local_zone_totals();
#ifndef MORVA_SANITIZED
  const std::size_t heap_during = mallinfo2().uordblks;
#endif
  finish.count_down();
  for (std::thread& t : threads) t.join();
  ASSERT_NE(zones[0], nullptr);
  for (const Zone* z : zones) EXPECT_EQ(z, zones[0]);
  EXPECT_EQ(offset_of(zones[0]), 3600);
  // One zone read, whatever the race between the first loads.
  EXPECT_EQ(during.builds, before.builds + 1);
  EXPECT_EQ(during.held, before.held + 1);
#ifndef MORVA_SANITIZED
  // One copy and the threads' bookkeeping, where a copy per thread would be 64 of them.
  const std::size_t bytes = zones[0]->bytes;
  EXPECT_GT(bytes, std::size_t{900000});
  EXPECT_LT(heap_during, heap_before + 3 * bytes) << heap_before << " -> " << heap_during;
#endif
}

TEST_F(LocalZone, AZoneStaysWhileTheNextCallTakesAnother) {
  write("a", fixed_zone(3600, "AAA"));
  write("b", fixed_zone(7200, "BBB"));
  const std::string a = dir_ + "/a";
  const std::string b = dir_ + "/b";
  // Another thread shares the zone and lets it go.
  std::thread other([&] { morva::detail::local_zone_for(a.c_str(), 1, options_); });
  other.join();
  // The zone of an interrupted call, and the call of a signal handler that takes another.
  const Zone* in_use = morva::detail::local_zone_for(a.c_str(), 1, options_);
  EXPECT_EQ(offset_of(morva::detail::local_zone_for(b.c_str(), 1, options_)), 7200);
  // Still whole (the sanitizer build would report a read of freed memory).
  EXPECT_EQ(offset_of(in_use), 3600);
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
