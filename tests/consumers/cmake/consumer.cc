// SPDX-License-Identifier: MIT
// A C++ program linked with MorvaTime::morva-time from an installed CMake package: the header
// must compile as C++ and the imported target must carry both the include directory and the
// library.
#include <morva-time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

int main() {
  // Formatting happens in the process's zone; pin it so the expected text is fixed.
  setenv("TZ", "UTC0", 1);
  tzset();

  int failures = 0;
  char out[64];
  if (morva_getdate_formatted(out, sizeof out, "2021-02-25 10:30", "%Y-%m-%d %H:%M") != 0 ||
      std::string(out) != "2021-02-25 10:30") {
    std::fprintf(stderr, "morva_getdate_formatted: \"%s\"\n", out);
    ++failures;
  }
  if (morva_getdate_formatted(out, sizeof out, "10:30 sometime", "%F") != -1 ||
      std::string(out) != "invalid time value: 10:30 sometime") {
    std::fprintf(stderr, "morva_getdate_formatted on a bad text: \"%s\"\n", out);
    ++failures;
  }
  // 1970-01-02 00:00 UTC is one day after the epoch; a date alone passes date_only.
  if (morva_getdate_restricted("1970-01-02", 1, 0) != 86400 ||
      morva_getdate_restricted("1970-01-02 10:30", 1, 0) != -1) {
    std::fprintf(stderr, "morva_getdate_restricted does not apply date_only\n");
    ++failures;
  }
  if (failures == 0) std::puts("c++ consumer: ok");
  return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
