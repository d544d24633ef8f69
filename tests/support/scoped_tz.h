// SPDX-License-Identifier: MIT
// Pins the process's time zone for the life of one object and restores the previous setting,
// so that every test reads expressions in a known zone.
#ifndef MORVA_TIME_TESTS_SCOPED_TZ_H
#define MORVA_TIME_TESTS_SCOPED_TZ_H

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

class ScopedTz {
 public:
  // A null tz unsets TZ: the system's zone file.
  explicit ScopedTz(const char* tz) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    if (tz != nullptr) {
      setenv("TZ", tz, 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  ~ScopedTz() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  ScopedTz(const ScopedTz&) = delete;
  ScopedTz& operator=(const ScopedTz&) = delete;
  ScopedTz(ScopedTz&&) = delete;
  ScopedTz& operator=(ScopedTz&&) = delete;

 private:
  std::optional<std::string> saved_;
};

// Zones as POSIX rule strings, so that no zone database is needed.
inline constexpr const char* kUtc = "UTC0";
inline constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";
// Newfoundland: three and a half hours west, with daylight saving.
inline constexpr const char* kStJohns = "NST3:30NDT,M3.2.0,M11.1.0";
// India: five and a half hours east, no daylight saving.
inline constexpr const char* kKolkata = "IST-5:30";
// Zones whose daylight time is not one hour ahead of standard time. Ireland: standard time is
// +01:00 (IST) and winter saves minus one hour (GMT, flagged as daylight saving).
inline constexpr const char* kDublin = "IST-1GMT0,M10.5.0,M3.5.0/1";
// Lord Howe Island: +10:30, and +11:00 in summer, half an hour ahead.
inline constexpr const char* kLordHowe = "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0";
// Troll station: UTC, and +02:00 in summer, two hours ahead.
inline constexpr const char* kTroll = "<+00>0<+02>-2,M3.5.0/1,M10.5.0/3";

#endif  // MORVA_TIME_TESTS_SCOPED_TZ_H
