// SPDX-License-Identifier: MIT
// A build of the library with deliberate faults, for the harness's own test. Loaded in place
// of the real one, it answers morva_getdate_at an hour late in one zone for texts that say
// "tomorrow", the kind of fault a new zone engine could bring; it also exports the two *_at
// calls that later builds add, one of them a second off with TZ unset for texts that say
// "fortnight" (and not "tomorrow", so that the two faults never meet in one text). Every other
// call goes to the real library that it links.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "morva-time.h"

#define ALTERED_API extern "C" __attribute__((visibility("default")))

namespace {

bool says(const char* text, const char* word) {
  return text != nullptr && std::strstr(text, word) != nullptr;
}

}  // namespace

ALTERED_API int32_t morva_getdate_at(const char* text, time_t now) {
  // The explaining call gives the same result as morva_getdate_at; with no buffer it writes
  // nothing, and it reaches the real library's parse, not this function.
  const int32_t result = morva_getdate_explain_at(nullptr, 0, text, now);
  const char* const tz = std::getenv("TZ");
  if (result != -1 && result < INT32_MAX - 3600 && tz != nullptr &&
      std::strcmp(tz, "Europe/Dublin") == 0 && says(text, "tomorrow"))
    return result + 3600;
  return result;
}

// The harness pins the clock to `now` before each call, so the clock-based calls answer for
// `now` here.
ALTERED_API int32_t morva_getdate_restricted_at(const char* text, int date_only, int time_only,
                                                time_t now) {
  (void)now;
  const int32_t result = morva_getdate_restricted(text, date_only, time_only);
  if (result != -1 && result < INT32_MAX - 1 && std::getenv("TZ") == nullptr &&
      says(text, "fortnight") && !says(text, "tomorrow"))
    return result + 1;
  return result;
}

ALTERED_API int morva_getdate_formatted_at(char* buf, std::size_t size, const char* text,
                                           const char* fmt, time_t now) {
  (void)now;
  return morva_getdate_formatted(buf, size, text, fmt);
}
