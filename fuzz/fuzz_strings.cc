// SPDX-License-Identifier: MIT
// Fuzz target for the duration and timestamp text functions. The input gives a 32-bit
// duration (bytes 0-3), a time_t instant of the platform's full width (bytes 4-11) and the
// local zone (byte 12); missing bytes count as zero. Each function's text is compared with
// what the documented forms and strftime give for the same value, a failed conversion must
// give null, and the three timestamp buffers must not disturb one another. The instant is
// also tried cut down to 32 bits, so the range that matters most is covered on every run.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "fuzz_check.h"
#include "fuzz_environment.h"
#include "morva-time.h"

namespace {

// The three forms of a span, by the first that applies; division truncates toward zero.
std::string expected_duration(int32_t v) {
  const int32_t weeks = v / 604800;
  const int32_t days = (v % 604800) / 86400;
  const int32_t hours = (v % 86400) / 3600;
  const int32_t minutes = (v % 3600) / 60;
  const int32_t seconds = v % 60;
  char out[80];
  if (weeks > 0) {
    std::snprintf(out, sizeof out, "%dw%dd %02d:%02d", weeks, days, hours, minutes);
  } else if (days > 0) {
    std::snprintf(out, sizeof out, "%dd %02d:%02d", days, hours, minutes);
  } else {
    std::snprintf(out, sizeof out, "%02d:%02d:%02d", hours, minutes, seconds);
  }
  return out;
}

// The timestamp text, or "(null)" when the instant cannot be converted, its year does not
// fit an int (strftime's %Y would wrap it), or the text does not fit.
std::string expected_stamp(std::time_t t, bool local, const char* format) {
  std::tm tm{};
  if ((local ? localtime_r(&t, &tm) : gmtime_r(&t, &tm)) == nullptr) return "(null)";
  if (tm.tm_year > INT_MAX - 1900) return "(null)";
  char out[80];
  if (std::strftime(out, sizeof out, format, &tm) == 0) return "(null)";
  return out;
}

std::string text_of(const char* p) { return p == nullptr ? std::string("(null)") : p; }

void check_instant(std::time_t t) {
  const char* local = morva_time_isostr(&t);
  const char* utc = morva_time_isostr_utc(&t);
  const char* utc_zone = morva_time_isostr_nolocal(&t);
  const std::string want_local = expected_stamp(t, true, "%Y-%m-%d %T %Z");
  const std::string want_utc = expected_stamp(t, false, "%Y-%m-%d-%T");
  const std::string want_utc_zone = expected_stamp(t, false, "%Y-%m-%d %T %Z");
  // Read back only after all three were written: each has a buffer of its own.
  FUZZ_CHECK(text_of(local) == want_local);
  FUZZ_CHECK(text_of(utc) == want_utc);
  FUZZ_CHECK(text_of(utc_zone) == want_utc_zone);
  if (local != nullptr && utc != nullptr) FUZZ_CHECK(local != utc);
  if (utc != nullptr && utc_zone != nullptr) FUZZ_CHECK(utc != utc_zone);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  use_fuzz_zone(kFuzzZones[0]);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  uint8_t bytes[13] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  uint32_t raw_duration = 0;
  std::memcpy(&raw_duration, bytes, 4);
  int64_t raw_instant = 0;
  std::memcpy(&raw_instant, bytes + 4, 8);
  use_fuzz_zone(kFuzzZones[bytes[12] & 7]);
  use_fuzz_locale((bytes[12] & 8) != 0);

  int32_t duration = 0;
  std::memcpy(&duration, &raw_duration, sizeof duration);
  const std::string want = expected_duration(duration);
  const char* by_pointer = morva_time_diffstr(&duration);
  FUZZ_CHECK(by_pointer != nullptr && want == by_pointer);
  const char* by_value = morva_time_valstr(duration);
  FUZZ_CHECK(by_value != nullptr && want == by_value);
  FUZZ_CHECK(by_value == by_pointer);  // the two share one buffer

  check_instant(static_cast<std::time_t>(raw_instant));
  check_instant(static_cast<std::time_t>(static_cast<int32_t>(raw_instant & 0xffffffff)));
  return 0;
}
