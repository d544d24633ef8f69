// SPDX-License-Identifier: MIT
// A build of the library with one deliberate fault, for the harness's own test: loaded in
// place of the real one, it answers morva_getdate_at an hour late in one zone for texts that
// say "tomorrow", the kind of fault a new zone engine could bring, and leaves every other call
// to the real library that it links.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "morva-time.h"

extern "C" __attribute__((visibility("default"))) int32_t morva_getdate_at(const char* text,
                                                                           time_t now) {
  // The explaining call gives the same result as morva_getdate_at; with no buffer it writes
  // nothing, and it reaches the real library's parse, not this function.
  const int32_t result = morva_getdate_explain_at(nullptr, 0, text, now);
  const char* const tz = std::getenv("TZ");
  if (result != -1 && result < INT32_MAX - 3600 && tz != nullptr &&
      std::strcmp(tz, "Europe/Dublin") == 0 && text != nullptr &&
      std::strstr(text, "tomorrow") != nullptr)
    return result + 3600;
  return result;
}
