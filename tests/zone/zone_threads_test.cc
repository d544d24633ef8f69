// SPDX-License-Identifier: MIT
// Many threads looking up in one Zone at once get exactly what one thread gets: the zone is
// read-only and no lookup keeps a shared hint (the TSan build checks that no access races).
#include <cstdint>
#include <cstring>
#include <ctime>
#include <random>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "zone/zone.h"

namespace {

struct Result {
  std::tm tm;
  bool ok;
  morva::detail::LocalResolution resolved;
};

Result look_up(const morva::detail::Zone& z, int64_t t) {
  Result r{};
  r.ok = morva::detail::zone_local_tm(z, t, &r.tm);
  r.resolved = morva::detail::zone_resolve_local(z, t);
  return r;
}

bool same(const Result& a, const Result& b) {
  return a.ok == b.ok && a.tm.tm_sec == b.tm.tm_sec && a.tm.tm_min == b.tm.tm_min &&
         a.tm.tm_hour == b.tm.tm_hour && a.tm.tm_mday == b.tm.tm_mday &&
         a.tm.tm_year == b.tm.tm_year && a.tm.tm_gmtoff == b.tm.tm_gmtoff &&
         a.tm.tm_zone == b.tm.tm_zone && a.resolved.count == b.resolved.count &&
         a.resolved.instant[0] == b.resolved.instant[0];
}

TEST(ZoneThreads, ManyReadersOfOneZone) {
  const morva::detail::ZonePtr zone =
      morva::detail::zone_from_file("/usr/share/zoneinfo/right/Europe/Berlin", nullptr);
  ASSERT_TRUE(zone);
  // A fixed seed, so that instants on which the threads disagree come back on the next run.
  constexpr std::mt19937_64::result_type kSeed = 7;
  std::mt19937_64 rng(kSeed);  // NOLINT(cert-msc32-c,cert-msc51-cpp): reproducible on purpose
  std::uniform_int_distribution<int64_t> range(-3000000000, 5000000000);
  std::vector<int64_t> instants(4000);
  for (int64_t& t : instants) t = range(rng);
  std::vector<Result> expected;
  expected.reserve(instants.size());
  for (int64_t t : instants) expected.push_back(look_up(*zone, t));
  constexpr int kThreads = 8;
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      // Each thread walks the instants from its own starting point.
      for (std::size_t k = 0; k < instants.size(); ++k) {
        const std::size_t j = (k + static_cast<std::size_t>(i) * 500) % instants.size();
        if (!same(look_up(*zone, instants[j]), expected[j]))
          ++mismatches[static_cast<std::size_t>(i)];
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < kThreads; ++i) EXPECT_EQ(mismatches[static_cast<std::size_t>(i)], 0);
}

}  // namespace
