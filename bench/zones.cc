// SPDX-License-Identifier: MIT
// Putting a zone setting in place before a benchmark starts timing.
#include "zones.h"

#include <cstdlib>
#include <ctime>

namespace morva::bench {

void apply_zone(const Zone& zone) {
  if (zone.tz == nullptr) {
    unsetenv("TZ");
  } else {
    setenv("TZ", zone.tz, 1);
  }
  tzset();
}

}  // namespace morva::bench
