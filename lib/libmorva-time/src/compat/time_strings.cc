// SPDX-License-Identifier: MIT
// Duration and timestamp text: spans of seconds as weeks, days, hours and minutes, and
// instants as local or UTC date and clock time, each written into a buffer of the library.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "morva-time.h"
#include "zone/local_time.h"

namespace {

constexpr std::size_t kTextSize = 80;

constexpr int32_t kSecondsPerMinute = 60;
constexpr int32_t kSecondsPerHour = 60 * kSecondsPerMinute;
constexpr int32_t kSecondsPerDay = 24 * kSecondsPerHour;
constexpr int32_t kSecondsPerWeek = 7 * kSecondsPerDay;

// One buffer per function, so that a timestamp of each kind can be held at once; the two
// duration functions share one. Per thread, like all of the library's state: a returned
// pointer stays valid until the same thread writes the same buffer again.
enum TextBuffer : std::size_t {
  kDurationText,
  kUtcZoneText,  // morva_time_isostr_nolocal
  kUtcText,      // morva_time_isostr_utc
  kLocalText,    // morva_time_isostr
  kTextBufferCount,
};
thread_local char time_text_buffers[kTextBufferCount][kTextSize];

// The longest text, "3550w5d 03:14" for INT32_MAX, is far inside the buffer; the components
// of INT32_MIN stay small too, since no divisor is -1.
const char* render_duration(int32_t v) {
  const int32_t weeks = v / kSecondsPerWeek;
  const int32_t days = (v % kSecondsPerWeek) / kSecondsPerDay;
  const int32_t hours = (v % kSecondsPerDay) / kSecondsPerHour;
  const int32_t minutes = (v % kSecondsPerHour) / kSecondsPerMinute;
  const int32_t seconds = v % kSecondsPerMinute;
  char* out = time_text_buffers[kDurationText];
  // Truncating division gives a negative span only zero or negative components, so it never
  // takes the week or day form; %02d writes a negative component as its sign and digits.
  if (weeks > 0) {
    std::snprintf(out, kTextSize, "%dw%dd %02d:%02d", weeks, days, hours, minutes);
  } else if (days > 0) {
    std::snprintf(out, kTextSize, "%dd %02d:%02d", days, hours, minutes);
  } else {
    std::snprintf(out, kTextSize, "%02d:%02d:%02d", hours, minutes, seconds);
  }
  return out;
}

// A year is shown only when it fits an int, as the broken-down time's year (counted from
// 1900) must and as strftime's %Y computes it: past INT_MAX that sum wraps into a negative year.
constexpr int64_t kFirstYear = int64_t{INT_MIN} + 1900;
constexpr int64_t kLastYear = INT_MAX;

struct UtcTime {
  int64_t year;
  int month;  // 1..12
  int day;    // 1..31
  int hour;
  int minute;
  int second;
};

// The UTC calendar date and clock time of an instant, with no zone lookup: UTC has no rules to
// read, so neither tzset nor gmtime_r (which takes the C library's zone lock and loads the
// zone on first use) is needed. Days are counted in 400-year eras of 146097 days from
// 0000-03-01, so that the leap day ends each era's year; every quantity stays within int64
// for any time_t.
UtcTime utc_time_of(int64_t t) {
  int64_t days = t / kSecondsPerDay;
  int64_t rest = t % kSecondsPerDay;
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  const int64_t z = days + 719468;  // days from 0000-03-01 to 1970-01-01
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t day_of_era = z - era * 146097;  // 0..146096
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t march_month = (5 * day_of_year + 2) / 153;  // 0 is March
  UtcTime out{};
  out.day = static_cast<int>(day_of_year - (153 * march_month + 2) / 5 + 1);
  out.month = static_cast<int>(march_month < 10 ? march_month + 3 : march_month - 9);
  out.year = year_of_era + era * 400 + (out.month <= 2 ? 1 : 0);
  out.hour = static_cast<int>(rest / kSecondsPerHour);
  out.minute = static_cast<int>(rest % kSecondsPerHour / kSecondsPerMinute);
  out.second = static_cast<int>(rest % kSecondsPerMinute);
  return out;
}

// The name that glibc's gmtime_r gives UTC, which %Z of the local form would print for it too.
constexpr const char* kUtcName = "GMT";

enum class UtcForm { kDashed, kWithZone };

const char* render_utc(const time_t* instant, UtcForm form, TextBuffer which) {
  if (instant == nullptr) return nullptr;
  const UtcTime u = utc_time_of(static_cast<int64_t>(*instant));
  if (u.year < kFirstYear || u.year > kLastYear) return nullptr;
  char* out = time_text_buffers[which];
  // Years are written as strftime's %Y writes them: no padding, a sign only when negative.
  const int written = form == UtcForm::kDashed
                          ? std::snprintf(out, kTextSize, "%lld-%02d-%02d-%02d:%02d:%02d",
                                          static_cast<long long>(u.year), u.month, u.day, u.hour,
                                          u.minute, u.second)
                          : std::snprintf(out, kTextSize, "%lld-%02d-%02d %02d:%02d:%02d %s",
                                          static_cast<long long>(u.year), u.month, u.day, u.hour,
                                          u.minute, u.second, kUtcName);
  if (written < 0 || static_cast<std::size_t>(written) >= kTextSize) return nullptr;
  return out;
}

const char* render_local(const time_t* instant) {
  if (instant == nullptr) return nullptr;
  // The zone that TZ names now, through the same conversion the parser uses: no tzset, and no
  // file status check per call while TZ is unset.
  const morva::detail::LocalTime local;
  std::tm broken{};
  // A time_t whose year does not fit the broken-down time cannot be converted.
  if (!local.to_local(static_cast<int64_t>(*instant), &broken)) return nullptr;
  if (int64_t{broken.tm_year} + 1900 > kLastYear) return nullptr;
  char* out = time_text_buffers[kLocalText];
  // strftime's "%Y-%m-%d %T %Z", written out: for a zone with an empty name strftime's %Z calls
  // tzset, which opens what TZ names, and a FIFO there would block it for ever.
  const int written =
      std::snprintf(out, kTextSize, "%lld-%02d-%02d %02d:%02d:%02d %s",
                    static_cast<long long>(broken.tm_year) + 1900, broken.tm_mon + 1,
                    broken.tm_mday, broken.tm_hour, broken.tm_min, broken.tm_sec,
                    broken.tm_zone != nullptr ? broken.tm_zone : "");
  if (written < 0 || static_cast<std::size_t>(written) >= kTextSize) return nullptr;
  return out;
}

}  // namespace

extern "C" const char* morva_time_diffstr(const int32_t* duration) {
  // A null pointer reads as a span of 0, so that the result is never null and can always be
  // printed.
  return render_duration(duration == nullptr ? 0 : *duration);
}

extern "C" const char* morva_time_valstr(int32_t duration) {
  const int32_t copy = duration;
  return morva_time_diffstr(&copy);
}

extern "C" const char* morva_time_isostr(const time_t* instant) { return render_local(instant); }

extern "C" const char* morva_time_isostr_utc(const time_t* instant) {
  return render_utc(instant, UtcForm::kDashed, kUtcText);
}

extern "C" const char* morva_time_isostr_nolocal(const time_t* instant) {
  return render_utc(instant, UtcForm::kWithZone, kUtcZoneText);
}
