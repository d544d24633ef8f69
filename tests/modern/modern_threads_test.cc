// SPDX-License-Identifier: MIT
// Many threads read texts that name zones of the zone database at the same time, so that the
// first loads of each zone race, and share zones obtained by morva_zone_get: every result must
// be the instant of its text (the offsets of these zones in March 2024 are fixed by hand).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "civil_time.h"
#include "morva-time.h"

namespace {

struct Named {
  const char* zone;
  int offset_minutes;  // east of UTC on 2024-03-10
};

constexpr Named kNamed[] = {
    {"Europe/Paris", 60},        {"Asia/Kolkata", 330},   {"America/Argentina/Buenos_Aires", -180},
    {"Asia/Tokyo", 540},         {"Africa/Nairobi", 180}, {"Asia/Dubai", 240},
    {"Pacific/Honolulu", -600},  {"Asia/Shanghai", 480},  {"Europe/Moscow", 180},
    {"America/Sao_Paulo", -180}, {"Asia/Kathmandu", 345}, {"Australia/Perth", 480},
};

TEST(ModernThreads, ZonesLoadedAndSharedByManyThreadsReadEveryTextAlike) {
  constexpr int kThreads = 8;
  std::atomic<int> wrong{0};
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ready.fetch_add(1);
      while (ready.load() < kThreads) {
      }
      for (int round = 0; round < 200; ++round) {
        for (std::size_t i = 0; i < std::size(kNamed); ++i) {
          // Each thread starts at another zone, so that different zones load at once.
          const Named& n = kNamed[(i + static_cast<std::size_t>(t)) % std::size(kNamed)];
          const std::string text = std::string("2024-03-10 12:00 ") + n.zone;
          morva_options o;
          morva_options_init(&o);
          o.has_now = 1;
          o.zone = morva_zone_get(n.zone);  // the same zone read in its own zone too
          morva_result r;
          const int64_t want = utc(2024, 3, 10, 12) - int64_t{n.offset_minutes} * 60;
          if (o.zone == nullptr || morva_parse(text.c_str(), &o, &r) != 0 || r.seconds != want ||
              r.utc_offset != n.offset_minutes * 60)
            wrong.fetch_add(1);
          if (morva_parse("2024-03-10 12:00", &o, &r) != 0 || r.seconds != want) wrong.fetch_add(1);
        }
      }
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
