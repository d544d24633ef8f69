// SPDX-License-Identifier: MIT
// Duration and timestamp text: spans of seconds as weeks, days, hours and minutes, and
// instants as local or UTC date and clock time, each written into a buffer of the library.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "morva-time.h"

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

enum class Clock { kLocal, kUtc };

const char* render_instant(const time_t* instant, Clock clock, const char* format,
                           TextBuffer which) {
  if (instant == nullptr) return nullptr;
  tzset();
  std::tm broken{};
  const std::tm* converted =
      clock == Clock::kLocal ? localtime_r(instant, &broken) : gmtime_r(instant, &broken);
  // A time_t whose year does not fit the broken-down time cannot be converted.
  if (converted == nullptr) return nullptr;
  char* out = time_text_buffers[which];
  if (std::strftime(out, kTextSize, format, &broken) == 0) return nullptr;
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

extern "C" const char* morva_time_isostr(const time_t* instant) {
  return render_instant(instant, Clock::kLocal, "%Y-%m-%d %T %Z", kLocalText);
}

extern "C" const char* morva_time_isostr_utc(const time_t* instant) {
  return render_instant(instant, Clock::kUtc, "%Y-%m-%d-%T", kUtcText);
}

extern "C" const char* morva_time_isostr_nolocal(const time_t* instant) {
  return render_instant(instant, Clock::kUtc, "%Y-%m-%d %T %Z", kUtcZoneText);
}
